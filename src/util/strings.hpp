// Byte-string helpers shared by every subsystem. Characters are bytes; nothing
// here depends on a locale. Positions are int, counted from 0; -1 means "not found".
#pragma once

#include <list>
#include <memory>
#include <string>

using String = std::string;

// Conversions
std::unique_ptr<char[]> Stoa(const String& s); // NUL-terminated copy
int Stoi(String s);
double Stod(String s, char separator);
String unslong2S(unsigned long n);

// Character classes and checks
bool est_lc(char c);
bool checkuint(const String& s);
bool checkvarname_with_pre_underscore(const String& s);
// Bytes that may belong to a word of a condition or an action text, as find_token
// cuts them: letters, digits, '_', 0x8C and the bytes of ISO 8859-1 that users type
// in names (à â ç è é ê ô).
bool is_word_byte(char c);

// Searching and counting
bool contains(String s, String sub);
int find(String s, String sub);
int char_occurences(const String& s, char c);
int find_token(const String& s, const String& token);
bool contains_token(const String& s, const String& token);

// Substrings
String my_before(String s, int n);
String my_after(const String& s, int pos);
String my_at(const String& s, int first, int end);

// Tokenisers
String next_Stringtoken(String s, char sep, String* rest);
String next_record(const String& s, char sep, String& rest);
String last_record(const String& s, char sep, String& last);

// Rewriting
String substitute_char(const String& s, char c, const String& by);
String substitute_char(const String& s, char c, char by);
String cancel_begin_end_spaces(const String& s);
String clever_substitute_space(const String& s, char by);

// File names and directories
String supress_filename_extension(const String& name);
String my_current_directory();
String relative_directory_path(const String& dir, const String& base);
