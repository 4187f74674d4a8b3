// The fixed part of the generated trace driver (<base>_main.c), with "$p" and "$P"
// as in c_runtime.hpp. The reader follows src/sim/esi.cpp (the same acceptance, the
// same messages and line numbers), the writer src/sim/eso.cpp, the exit statuses
// src/app/sim_mode.cpp.
#pragma once

namespace pellox::codegen {

// The driver's fixed C text, run through substitute so that "$p" becomes the prefix and "$P" its
// uppercase form; generator::driver writes $P_ROOT_AUTOMATA_, $p_main_input_set_ and
// $p_main_output_ above it, because the body calls them. The driver reads all of standard input
// into one buffer and parses it into instants. Each input given in an instant keeps its value as
// an offset plus one into a shared text of NUL-ended values, so 0 means no value. A refused trace
// prints its line and reason and exits with 2. Otherwise the driver resets the module, reacts once
// per instant and writes the trace, exiting with 3 when a reaction fails.
inline constexpr char c_driver_body[] = R"(
/* A text that grows, for the trace's refusal and the value texts. */
typedef struct $p_main_text_ {
  char *bytes;
  size_t length;
  size_t capacity;
} $p_main_text_;

static void $p_main_out_of_memory_(void) {
  fputs("$p: out of memory\n", stderr);
  exit(2);
}

static void $p_main_add_($p_main_text_ *t, const char *bytes, size_t length) {
  if (t->length + length + 1 > t->capacity) {
    size_t capacity = t->capacity == 0 ? 64 : t->capacity;
    char *grown;
    while (t->length + length + 1 > capacity) {
      capacity *= 2;
    }
    grown = (char *)realloc(t->bytes, capacity);
    if (grown == NULL) {
      $p_main_out_of_memory_();
    }
    t->bytes = grown;
    t->capacity = capacity;
  }
  if (length > 0) {
    memcpy(t->bytes + t->length, bytes, length);
  }
  t->length += length;
  t->bytes[t->length] = '\0';
}

static void $p_main_adds_($p_main_text_ *t, const char *text) {
  $p_main_add_(t, text, strlen(text));
}

/* An input given in an instant, and the instants (esi_instant). */
typedef struct $p_main_given_ {
  int input;
  size_t value; /* offset in the values + 1, or 0 for no value */
} $p_main_given_;

typedef struct $p_main_instant_ {
  int reset;
  size_t first;
  size_t count;
} $p_main_instant_;

typedef struct $p_main_reader_ {
  const char *text;
  size_t size;
  size_t pos;
  int line;
  $p_main_given_ *given;
  size_t given_count;
  size_t given_capacity;
  $p_main_instant_ *instants;
  size_t instant_count;
  size_t instant_capacity;
  $p_main_text_ values;
  $p_main_text_ refusal;
  int refusal_line;
} $p_main_reader_;

static int $p_main_blank_(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

static int $p_main_ends_name_(char c) {
  return $p_main_blank_(c) || c == ';' || c == '(' || c == '%';
}

static void $p_main_push_instant_($p_main_reader_ *r, int reset, size_t first) {
  if (r->instant_count == r->instant_capacity) {
    const size_t capacity = r->instant_capacity == 0 ? 16 : 2 * r->instant_capacity;
    $p_main_instant_ *grown =
        ($p_main_instant_ *)realloc(r->instants, capacity * sizeof *r->instants);
    if (grown == NULL) {
      $p_main_out_of_memory_();
    }
    r->instants = grown;
    r->instant_capacity = capacity;
  }
  r->instants[r->instant_count].reset = reset;
  r->instants[r->instant_count].first = first;
  r->instants[r->instant_count].count = r->given_count - first;
  ++r->instant_count;
}

static void $p_main_push_given_($p_main_reader_ *r, int input, size_t value) {
  if (r->given_count == r->given_capacity) {
    const size_t capacity = r->given_capacity == 0 ? 16 : 2 * r->given_capacity;
    $p_main_given_ *grown = ($p_main_given_ *)realloc(r->given, capacity * sizeof *r->given);
    if (grown == NULL) {
      $p_main_out_of_memory_();
    }
    r->given = grown;
    r->given_capacity = capacity;
  }
  r->given[r->given_count].input = input;
  r->given[r->given_count].value = value;
  ++r->given_count;
}

/* esi_reader::refuse */
static int $p_main_refuse_($p_main_reader_ *r, int line) {
  r->refusal_line = line;
  return 0;
}

/* esi_reader::quoted_rest: the text from here to the end of the line or the next
   ';', quoted. */
static void $p_main_quoted_rest_(const $p_main_reader_ *r, $p_main_text_ *t) {
  size_t end = r->pos;
  size_t length;
  while (end < r->size && r->text[end] != '\n' && r->text[end] != ';') {
    ++end;
  }
  if (end < r->size && r->text[end] == ';') {
    ++end;
  }
  length = end - r->pos;
  while (length > 0 && (r->text[r->pos + length - 1] == '\r' ||
                        r->text[r->pos + length - 1] == ' ' ||
                        r->text[r->pos + length - 1] == '\t')) {
    --length;
  }
  $p_main_adds_(t, "\"");
  $p_main_add_(t, r->text + r->pos, length);
  $p_main_adds_(t, "\"");
}

/* esi_reader::command: "!" blanks "reset" blanks ";". */
static int $p_main_command_($p_main_reader_ *r) {
  const int line = r->line;
  size_t p = r->pos + 1;
  size_t word;
  int is_reset;
  while (p < r->size && (r->text[p] == ' ' || r->text[p] == '\t')) {
    ++p;
  }
  word = p;
  while (p < r->size && !$p_main_ends_name_(r->text[p])) {
    ++p;
  }
  is_reset = p - word == 5 && memcmp(r->text + word, "reset", 5) == 0;
  while (p < r->size && (r->text[p] == ' ' || r->text[p] == '\t')) {
    ++p;
  }
  if (!is_reset || p >= r->size || r->text[p] != ';') {
    $p_main_quoted_rest_(r, &r->refusal);
    $p_main_adds_(&r->refusal, " is not a command: the only command is \"! reset;\"");
    return $p_main_refuse_(r, line);
  }
  r->pos = p + 1;
  $p_main_push_instant_(r, 1, r->given_count);
  return 1;
}

/* esi_reader::read_value: from the '(' after the name to its matching ')', on
   one line, without ';'. */
static int $p_main_read_value_($p_main_reader_ *r, size_t name, size_t name_length,
                               size_t *value) {
  const int line = r->line;
  const size_t start = r->pos;
  int depth = 0;
  size_t p = r->pos;
  size_t shown;
  while (p < r->size) {
    const char c = r->text[p];
    if (c == '\n' || c == ';') {
      break;
    }
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
      if (depth == 0) {
        *value = r->values.length + 1;
        $p_main_add_(&r->values, r->text + start + 1, p - start - 1);
        $p_main_add_(&r->values, "", 1);
        r->pos = p + 1;
        return 1;
      }
    }
    ++p;
  }
  shown = p - start;
  while (shown > 0 && r->text[start + shown - 1] == '\r') {
    --shown;
  }
  $p_main_adds_(&r->refusal, "\"");
  $p_main_add_(&r->refusal, r->text + name, name_length);
  $p_main_add_(&r->refusal, r->text + start, shown);
  $p_main_adds_(&r->refusal,
                "\": a value ends with its matching ')' on the same line, before any ';'");
  return $p_main_refuse_(r, line);
}

/* The input of that name: its first position in the input table, or -1. */
static int $p_main_input_(const char *name, size_t length) {
  int k;
  for (k = 0; k < $P_INPUT_COUNT; ++k) {
    const char *declared = $p_input_name(k);
    if (strlen(declared) == length && memcmp(declared, name, length) == 0) {
      return k;
    }
  }
  return -1;
}

/* esi_reader::read */
static int $p_main_read_($p_main_reader_ *r) {
  int open = 0; /* something was written since the last ';' */
  size_t current = 0;
  size_t first_text = 0;
  size_t first_length = 0;
  int first_line = 0;
  while (r->pos < r->size) {
    const char c = r->text[r->pos];
    if (c == '\n') {
      ++r->line;
      ++r->pos;
    } else if ($p_main_blank_(c)) {
      ++r->pos;
    } else if (c == '%') {
      while (r->pos < r->size && r->text[r->pos] != '\n') {
        ++r->pos;
      }
    } else if (c == ';') {
      $p_main_push_instant_(r, 0, current);
      current = r->given_count;
      open = 0;
      ++r->pos;
    } else if (c == '!') {
      if (open) {
        $p_main_quoted_rest_(r, &r->refusal);
        $p_main_adds_(&r->refusal, ": \"! reset;\" stands alone between two ';'");
        return $p_main_refuse_(r, r->line);
      }
      if (!$p_main_command_(r)) {
        return 0;
      }
      current = r->given_count;
    } else if (c == '(' || c == ')') {
      $p_main_quoted_rest_(r, &r->refusal);
      $p_main_adds_(&r->refusal, ": a value in parentheses follows a signal name");
      return $p_main_refuse_(r, r->line);
    } else {
      const int line = r->line;
      const size_t start = r->pos;
      size_t name_length;
      size_t value = 0;
      int input;
      size_t k;
      while (r->pos < r->size && !$p_main_ends_name_(r->text[r->pos])) {
        ++r->pos;
      }
      name_length = r->pos - start;
      if (r->pos < r->size && r->text[r->pos] == '(') {
        if (!$p_main_read_value_(r, start, name_length, &value)) {
          return 0;
        }
        if (r->pos < r->size && !$p_main_blank_(r->text[r->pos]) && r->text[r->pos] != ';' &&
            r->text[r->pos] != '%') {
          $p_main_adds_(&r->refusal, "\"");
          $p_main_add_(&r->refusal, r->text + start, r->pos - start + 1);
          $p_main_adds_(&r->refusal, "\": a value is followed by white space or ';'");
          return $p_main_refuse_(r, r->line);
        }
      }
      if (!open) {
        open = 1;
        first_text = start;
        first_length = r->pos - start;
        first_line = line;
      }
      input = $p_main_input_(r->text + start, name_length);
      if (input < 0) {
        $p_main_adds_(&r->refusal, "\"");
        $p_main_add_(&r->refusal, r->text + start, name_length);
        $p_main_adds_(&r->refusal, "\" is not an input of the chart");
        return $p_main_refuse_(r, line);
      }
      for (k = current; k < r->given_count; ++k) {
        if (r->given[k].input == input) {
          $p_main_adds_(&r->refusal, "\"");
          $p_main_add_(&r->refusal, r->text + start, name_length);
          $p_main_adds_(&r->refusal, "\" is given twice in one instant");
          return $p_main_refuse_(r, line);
        }
      }
      $p_main_push_given_(r, input, value);
    }
  }
  if (open) {
    $p_main_adds_(&r->refusal, "\"");
    $p_main_add_(&r->refusal, r->text + first_text, first_length);
    $p_main_adds_(&r->refusal, "\" follows the last ';': end every instant with ';'");
    return $p_main_refuse_(r, first_line);
  }
  return 1;
}

/* write_eso_instant */
static void $p_main_write_instant_(const $p *m, const $p_main_reader_ *r,
                                   const $p_main_instant_ *instant, const $p_outputs *out,
                                   char *state, size_t state_size) {
  int k;
  int written = 0;
  for (k = 0; k < $P_INPUT_COUNT; ++k) {
    size_t g;
    for (g = instant->first; g < instant->first + instant->count; ++g) {
      if (r->given[g].input == k) {
        break;
      }
    }
    if (g == instant->first + instant->count) {
      continue;
    }
    if (written) {
      fputc(' ', stdout);
    }
    fputs($p_input_name(k), stdout);
    if (r->given[g].value != 0) {
      fputc('(', stdout);
      fputs(r->values.bytes + r->given[g].value - 1, stdout);
      fputc(')', stdout);
    }
    written = 1;
  }
  fputs("\n% Output:", stdout);
  for (k = 0; k < $P_OUTPUT_COUNT; ++k) {
    if ($p_main_output_(out, k)) {
      fputc(' ', stdout);
      fputs($p_output_name(k), stdout);
    }
  }
  fputs("\n% State:", stdout);
  if ($P_ROOT_AUTOMATA_ > 0) {
    $p_state_text(m, state, state_size);
    fputc(' ', stdout);
    fputs(state, stdout);
  }
  fputs("\n% Fired:", stdout);
  for (k = 0; k < $p_instance_transition_count(0); ++k) {
    if ($p_fired(m, 0, k)) {
      printf(" %d", k);
    }
  }
  fputs("\n;\n", stdout);
}

static void $p_main_free_($p_main_reader_ *r) {
  free(r->given);
  free(r->instants);
  free(r->values.bytes);
  free(r->refusal.bytes);
}

/* run_simulation (src/app/sim_mode.cpp), after the chart was loaded. */
static int $p_main_run_($p *m, const $p_main_reader_ *r, char *state) {
  size_t i;
  $p_reset(m);
  for (i = 0; i < r->instant_count; ++i) {
    const $p_main_instant_ *instant = &r->instants[i];
    $p_inputs in;
    $p_outputs out;
    size_t g;
    int k;
    if (instant->reset) {
      $p_reset(m);
      fputs("! reset;\n", stdout);
      continue;
    }
    for (k = 0; k < $P_INPUT_COUNT; ++k) {
      $p_main_input_set_(&in, k, false, NULL);
    }
    for (g = instant->first; g < instant->first + instant->count; ++g) {
      $p_main_input_set_(&in, r->given[g].input, true,
                         r->given[g].value != 0 ? r->values.bytes + r->given[g].value - 1 : NULL);
    }
    if ($p_react(m, &in, &out) != $P_OK) {
      fputs("% Error: ", stdout);
      fputs($p_message(m), stdout);
      fputs("\n", stdout);
      return 3;
    }
    $p_main_write_instant_(m, r, instant, &out, state, $P_STATE_TEXT_SIZE);
  }
  return 0;
}

int main(void) {
  $p_main_reader_ r;
  $p_main_text_ input;
  char chunk[4096];
  size_t got;
  int status;
  char *state;
  $p *m;
  memset(&r, 0, sizeof r);
  memset(&input, 0, sizeof input);
  while ((got = fread(chunk, 1, sizeof chunk, stdin)) > 0) {
    $p_main_add_(&input, chunk, got);
  }
  r.text = input.bytes != NULL ? input.bytes : "";
  r.size = input.length;
  r.line = 1;
  if (!$p_main_read_(&r)) {
    fprintf(stderr, "standard input:%d: ", r.refusal_line);
    fwrite(r.refusal.bytes, 1, r.refusal.length, stderr);
    fputc('\n', stderr);
    $p_main_free_(&r);
    free(input.bytes);
    return 2;
  }
  m = ($p *)malloc(sizeof *m);
  state = (char *)malloc($P_STATE_TEXT_SIZE);
  if (m == NULL || state == NULL) {
    $p_main_out_of_memory_();
  }
  status = $p_main_run_(m, &r, state);
  fflush(stdout);
  free(state);
  free(m);
  $p_main_free_(&r);
  free(input.bytes);
  return status;
}
)";

} // namespace pellox::codegen
