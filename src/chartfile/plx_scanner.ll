/* Chart file scanner: cuts a chart file into the parser's tokens. Longest match
   wins; between matches of equal length the earlier rule wins, which is what makes
   "Name:" a keyword but "Name :" a word and a colon, and "12a" a word. Tokens
   carry no value: the parser takes the text of a word, number or string from
   YYText. Bytes that fit no token are copied to the output stream (the reader's
   log) and skipped. */

%option c++
%option prefix="plx"
%option noyywrap nounistd never-interactive
%option 8bit nodefault warn
%option noinput nounput yylineno
/* Uncompressed tables: one table look-up per byte instead of a walk through the
   compressed ones; the scanner's time is a good part of a read. */
%option full

%{
#include "plx_parser.hpp"
#include "chartfile/plx_scanner.hpp"

using plx_token = pellox::plx_parser::token;

/* A stream that fails (a folder opened as a file, a read error) ends the input
   instead of stopping the program; plx_lexer records the failure for the parser. */
#define YY_INPUT(buf, result, max_size)                                                    \
  do {                                                                                     \
    const int plx_got = LexerInput((buf), (max_size));                                     \
    (result) = plx_got < 0 ? 0 : plx_got;                                                  \
  } while (0)

/* The generated machinery cannot continue after these failures (see
   plx_scanner_failure); the read fails instead of the program. */
#define YY_FATAL_ERROR(msg) throw pellox::plx_scanner_failure(msg)

/* Read as much as the buffer has room for: a token longer than the buffer (a long
   string) is then rescanned a logarithmic number of times, not once per 16 KiB. */
#define YY_READ_BUF_SIZE (1 << 30)
%}

%%

[ \t\n]+                    { /* blanks separate tokens */ }
"basic_model:"              { return plx_token::BASIC_MODEL_TOKEN; }
"par_automata_model:"       { return plx_token::PAR_AUTOMATA_MODEL_TOKEN; }
"light_esterel_model:"      { return plx_token::LIGHT_ESTEREL_MODEL_TOKEN; }
"synccharts_model:"         { return plx_token::SYNCCHARTS_MODEL_TOKEN; }
"vhdl_assign:"              { return plx_token::LE_VHDL_ASSIGN_TOKEN; }
"c_assign:"                 { return plx_token::LE_C_ASSIGN_TOKEN; }
"nusmv_assign:"             { return plx_token::LE_NUSMV_ASSIGN_TOKEN; }
"lustre_assign:"            { return plx_token::LE_LUSTRE_ASSIGN_TOKEN; }
"esterel_assign:"           { return plx_token::LE_ESTEREL_ASSIGN_TOKEN; }
"NS:"                       { return plx_token::N_S_TOKEN; }
"FS:"                       { return plx_token::F_S_TOKEN; }
":"                         { return plx_token::DEUX_POINTS_TOKEN; }
";"                         { return plx_token::POINT_VIRGULE_TOKEN; }
","                         { return plx_token::VIRGULE_TOKEN; }
"("                         { return plx_token::PAR_OUVRANTE_TOKEN; }
")"                         { return plx_token::PAR_FERMANTE_TOKEN; }
"Name:"                     { return plx_token::NAME_TOKEN; }
"Type:"                     { return plx_token::TYPE_TOKEN; }
"Input:"                    { return plx_token::INPUT_TOKEN; }
"Sensor:"                   { return plx_token::SENSOR_TOKEN; }
"Output:"                   { return plx_token::OUTPUT_TOKEN; }
"Local:"                    { return plx_token::LOCAL_TOKEN; }
"Variable:"                 { return plx_token::VARIABLE_TOKEN; }
"Action:"                   { return plx_token::ACTION_TOKEN; }
"Pre:"                      { return plx_token::PRE_TOKEN; }
"---"                       { return plx_token::UNDEF_TOKEN; }
"Star:"                     { return plx_token::STAR_TOKEN; }
"Encapsulation:"            { return plx_token::ENCAPSULATION_TOKEN; }
"Run:"                      { return plx_token::RUN_TOKEN; }
"Function:"                 { return plx_token::FUNCTION_TOKEN; }
"Constant:"                 { return plx_token::CONSTANT_TOKEN; }
"Transition:"               { return plx_token::TRANSITION_TOKEN; }
"To:"                       { return plx_token::TO_TOKEN; }
"From:"                     { return plx_token::FROM_TOKEN; }
"By:"                       { return plx_token::BY_TOKEN; }
"/"                         { return plx_token::SLASH_TOKEN; }
-?[0-9]+                    { return plx_token::NUMBER_TOKEN; }
-?[0-9]+"."[0-9]*           { return plx_token::DNUMBER_TOKEN; }
[A-Za-z0-9_]+               { return plx_token::WORD_TOKEN; }
\"[^"\0]*\"                 { return plx_token::STRING_TOKEN; }
.                           { ECHO; }

%%
