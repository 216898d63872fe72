// The character rules of the program. Letters are the ASCII letters only;
// bytes from 128 up are neither letters nor white space and never change
// case, whatever the locale and whatever the signedness of char.
#ifndef ZOBIRA_CONSOLE_ASCII_H_
#define ZOBIRA_CONSOLE_ASCII_H_

namespace zobira {

constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char upcase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char downcase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace zobira

#endif  // ZOBIRA_CONSOLE_ASCII_H_
