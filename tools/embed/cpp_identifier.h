/*
 * Tests a string against a keyword table and against the ASCII identifier pattern; neither check
 * implies the other, so a caller needs both: "class" has a valid shape, and "9a" is no keyword.
 */
#pragma once
// Whether a name can stand as an identifier in generated C++: letters,
// digits and '_', not starting with a digit (IsCppIdentifierShape), and no
// keyword or alternative operator token (IsCppKeyword).
#include <algorithm>
#include <iterator>
#include <string>

// Compares whole words with case, so "Class" is not found. The search is linear and the table
// needs no order. Words such as "final" and "override" are absent because C++ allows them as
// identifiers.
inline bool IsCppKeyword(const std::string& name) {
  static const char* const kKeywords[] = {
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
      "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
      "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
      "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
      "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
      "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
      "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
      "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
      "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
      "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
      "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), name) != std::end(kKeywords);
}

inline bool IsCppIdentifierShape(const std::string& name) {
  // The empty name must be refused here, since the loop below would not run and would let it pass.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  // Explicit ranges keep the result independent of the locale; bytes of non-ASCII letters fail.
  for (char c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}
