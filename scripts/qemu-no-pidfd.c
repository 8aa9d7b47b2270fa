// SPDX-License-Identifier: MIT
// Preloaded into the arm64 programs that check-arm64.sh runs under qemu-user. Qt starts a
// process by clone() with CLONE_PIDFD once waitid() accepts P_PIDFD; Debian 12's qemu 7.2
// passes that waitid() to the kernel but refuses that clone(), so QProcess could start
// nothing. Answering the probe as a kernel without pidfds does makes Qt fork as before them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/syscall.h>

enum { WaitIdByPidFd = 3 }; // P_PIDFD

long syscall(long number, ...) {
    va_list list;
    va_start(list, number);
    long arguments[6];
    for (int i = 0; i < 6; ++i) {
        arguments[i] = va_arg(list, long);
    }
    va_end(list);
    if (number == SYS_waitid && arguments[0] == WaitIdByPidFd) {
        errno = EINVAL;
        return -1;
    }
    static long (*next)(long, ...);
    if (next == 0) {
        next = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    }
    return next(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                arguments[5]);
}
