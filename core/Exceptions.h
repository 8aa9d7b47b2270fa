// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <string_view>

// The program's errors. Every error carries the message the user sees; a handler that
// throws is ended there and the message is shown in the error box (see ErrorBoxText).
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A number beyond the range of a double, such as the text "1e400" (StrToFloat).
class EOverflow : public Exception {
public:
    EOverflow();
};

// The text of the error box for a message: a full stop is added when the message is not
// empty and its last character comes after "." in character order, so a message that
// already ends in ".", "!", ")" or a blank is left as it is.
std::string ErrorBoxText(std::string_view message);

// `text` in single quotes for a message; a text of more than 40 characters (UTF-8's, not
// bytes) is shortened to its first 32 and its length ("'12345678901234567890123456789012…'
// (10000 characters)"), and a control character, or a byte that is not UTF-8, shows as "?",
// so that a message stays one short line whatever it quotes.
std::string ShortQuoted(std::string_view text);
