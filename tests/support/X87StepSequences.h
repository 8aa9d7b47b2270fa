// SPDX-License-Identifier: MIT
#pragma once

// The x87's own instructions for the model's fused step shapes, each double operand from
// memory as the x87 tick loads it: what the software extended type's fused steps are held to.
// x86-64 only.

// double(a * b + c), the product and the sum each rounded to the 64-bit significand.
inline double X87SumOfProduct(double a, double b, double c) {
    double sum = 0;
    asm("fldl %[a]\n\tfmull %[b]\n\tfaddl %[c]\n\tfstpl %[sum]"
        : [sum] "=m"(sum)
        : [a] "m"(a), [b] "m"(b), [c] "m"(c)
        : "st");
    return sum;
}

// double(c - a * b), likewise.
inline double X87DifferenceOfProduct(double c, double a, double b) {
    double difference = 0;
    asm("fldl %[a]\n\tfmull %[b]\n\tfsubrl %[c]\n\tfstpl %[difference]"
        : [difference] "=m"(difference)
        : [a] "m"(a), [b] "m"(b), [c] "m"(c)
        : "st");
    return difference;
}
