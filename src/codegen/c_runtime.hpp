// The fixed parts of the generated C files, with "$p" for the module's prefix and
// "$P" for it in capitals. The runtime follows src/sim/reactor.cpp step by step:
// each function names the engine's step it stands for, so that a change to the
// engine finds its place here. What the engine does by recursion (start, enter,
// collect, commit) is done here with a bounded explicit stack, since the generator
// knows how deep the charts run.
#pragma once

namespace pellox::codegen {

// The header's declarations after the sizes and the input and output structures.
inline constexpr char c_header_api[] =
    R"(/* The whole state of one instance, the charts it runs included. Its size is
   known: allocate it as you like (stack, static, inside your own structure). Its
   members are the engine's own and not meant to be touched. */
typedef struct $p_action {
  int instance;     /* the chart instance (0: this chart; see $p_instance_file) */
  bool by_state;    /* performed by a state (reacting or entered), else by a transition */
  int element;      /* the state or the transition, identifier in its chart */
  int action;       /* identifier in that chart's action table */
  const char *text; /* the action's text */
} $p_action;

typedef struct $p_participant_ {
  int automaton, inst, state, parent, child, choice, possible_count, conflicting_count;
  int evaluated_at;
  bool child_done_before, decided, killed, sure, ancestor_ok, ancestor_dead, state_counted,
      choice_counted, conflict, above_left, evaluated, last_conflict, done;
  unsigned char with_seen;
} $p_participant_;

typedef struct $p_frame_ {
  int kind, inst, a, g, s;
} $p_frame_;

typedef struct $p {
  int config[$P_AUTOMATA_];
  unsigned char status[$P_SLOTS_];
  unsigned char previous[$P_SLOTS_];
  bool first;
  /* one instant's scratch */
  $p_participant_ parts[$P_AUTOMATA_];
  int part_count;
  int possible[$P_AUTOMATA_][$P_CANDIDATES_];
  int conflicting[$P_AUTOMATA_][$P_CANDIDATES_];
  int pending[$P_AUTOMATA_];
  unsigned char mark[$P_SLOTS_];
  int changed_at[$P_SLOTS_]; /* when each status last changed in the instant */
  int changes;
  int unknown_left; /* how many slots are unknown */
  unsigned char reach[$P_NODES_];
  $p_frame_ frames[$P_FRAMES_];
  int frame_count;
  /* what the last instant did */
  unsigned char fired[$P_TRANSITIONS_];
  $p_action actions[$P_ACTIONS_];
  int action_slot[$P_ACTIONS_];
  const char *slot_value[$P_SLOTS_]; /* the last value text an action gave */
  int action_count;
  char message[$P_MESSAGE_SIZE];
} $p;

/* Puts the instance before its first instant. */
void $p_reset($p *m);
/* One instant: $P_OK, or $P_SEVERAL / $P_CAUSALITY when it fails, and then nothing
   of it happened (the state is the one before; `out` has nothing present). */
int $p_react($p *m, const $p_inputs *in, $p_outputs *out);
/* Every automaton of this chart has terminated. */
bool $p_terminated(const $p *m);

/* Introspection, without allocation. Automata are numbered over the whole tree
   of instances (0 .. $P_AUTOMATON_COUNT - 1, this chart's first); instances in
   the same way (0: this chart). */
int $p_state(const $p *m, int automaton);             /* state identifier, -1 terminated,
                                                         -2 not running */
const char *$p_state_name(const $p *m, int automaton); /* "-" when not in a state */
int $p_automaton_instance(int automaton);
int $p_instance_parent(int instance);       /* -1 for this chart */
int $p_instance_parent_state(int instance); /* the parent's state that runs it */
const char *$p_instance_file(int instance); /* the chart file it comes from */
int $p_instance_transition_count(int instance);
/* The transition of that instance fired in the last instant. */
bool $p_fired(const $p *m, int instance, int transition);
/* The actions performed in the last instant, in the order they were performed. */
int $p_action_count(const $p *m);
const $p_action *$p_action_at(const $p *m, int k);
/* Why the last instant failed, as pellox -sim words it; "" when it did not. */
const char *$p_message(const $p *m);
/* The configuration as "% State:" shows it ("Busy{Counting -}"), the automata of
   this chart separated by spaces; cut to `size` bytes with its terminating zero.
   Returns its whole length. */
size_t $p_state_text(const $p *m, char *text, size_t size);
const char *$p_input_name(int input);
const char *$p_output_name(int output);
)";

// The runtime, after the tables in the module's source.
inline constexpr char c_runtime[] = R"(
/* ------------------------------------------------------------------------ */
/* The runtime: the steps of the engine (src/sim/reactor.cpp), in its order.  */
/* ------------------------------------------------------------------------ */

/* Signal statuses within an instant. */
#define $P_ABSENT_ 0
#define $P_PRESENT_ 1
#define $P_UNKNOWN_ 2
/* Configuration of an automaton: a state, or one of these. */
#define $P_TERMINATED_ (-1)
#define $P_INACTIVE_ (-2)
/* Frames of the explicit stack. */
#define $P_START_ 0 /* engine::start: the automata of an instance take their initial transitions */
#define $P_AFTER_ 1 /* the end of engine::enter, once the chart the state runs has started */

static const $p_program_ *$p_program_of_(int inst) {
  return &$p_programs_[$p_instances_[inst].program];
}
static int $p_slot_of_(int inst, int signal) {
  return $p_slots_[$p_instances_[inst].first_slot + signal];
}
/* An instance's signals to their slots, for the loops that map many of them. */
static const int *$p_slots_of_(int inst) {
  return &$p_slots_[$p_instances_[inst].first_slot];
}
static const $p_state_ *$p_state_of_(int inst, int s) {
  return &$p_states_[$p_program_of_(inst)->first_state + s];
}
static const $p_transition_ *$p_transition_of_(int inst, int t) {
  return &$p_transitions_[$p_program_of_(inst)->first_transition + t];
}
static int $p_child_of_(int inst, int s) {
  return $p_children_[$p_instances_[inst].first_child + s];
}

/* engine::eval and eval_node: three-valued, without recursion. The known
   signals are followed from the root; from the first unknown one on, the leaves
   reachable under the known statuses decide: all true present, all false absent,
   both unknown. A node's children come before it in the table. */
static void $p_follow_(unsigned char *reach, int next, int *seen_true, int *seen_false) {
  if (next == $P_TRUE_) {
    *seen_true = 1;
  } else if (next == $P_FALSE_) {
    *seen_false = 1;
  } else {
    reach[next] = 1;
  }
}

static unsigned char $p_eval_($p *m, const int *slots, const $p_candidate_ *c) {
  const $p_node_ *nodes = &$p_nodes_[c->first_node];
  int n = c->root;
  int k;
  int seen_true = 0;
  int seen_false = 0;
  while (n >= 0) {
    const unsigned char v = m->status[slots[nodes[n].signal]];
    if (v == $P_UNKNOWN_) {
      break;
    }
    /* A select rather than two branches: the statuses follow no pattern. */
    n = v == $P_PRESENT_ ? nodes[n].high : nodes[n].low;
  }
  if (n < 0) {
    return n == $P_TRUE_ ? $P_PRESENT_ : $P_ABSENT_;
  }
  memset(m->reach, 0, (size_t)n + 1u);
  m->reach[n] = 1;
  for (k = n; k >= 0; --k) {
    unsigned char v;
    if (m->reach[k] == 0) {
      continue;
    }
    v = m->status[slots[nodes[k].signal]];
    if (v != $P_ABSENT_) {
      $p_follow_(m->reach, nodes[k].high, &seen_true, &seen_false);
    }
    if (v != $P_PRESENT_) {
      $p_follow_(m->reach, nodes[k].low, &seen_true, &seen_false);
    }
    if (seen_true && seen_false) {
      return $P_UNKNOWN_;
    }
  }
  return seen_true ? $P_PRESENT_ : $P_ABSENT_;
}

/* engine::emit; a status that changes is stamped, so that a condition that
   reads none of the signals changed since it was last evaluated is not evaluated
   again (it would give the same). */
static void $p_emit_($p *m, int slot) {
  if (slot >= 0 && m->status[slot] != $P_PRESENT_) {
    if (m->status[slot] == $P_UNKNOWN_) {
      --m->unknown_left;
    }
    m->status[slot] = $P_PRESENT_;
    m->changed_at[slot] = ++m->changes;
  }
}

/* Whether a signal the state's conditions read has changed since `since`. */
static bool $p_read_changed_(const $p *m, int inst, const $p_state_ *st, int since) {
  const int *slots = $p_slots_of_(inst);
  const int *reads = &$p_reads_[st->first_read];
  int k;
  for (k = 0; k < st->read_count; ++k) {
    if (m->changed_at[slots[reads[k]]] > since) {
      return true;
    }
  }
  return false;
}

/* An action performed: emitted when `emit`, and recorded for the report. */
static void $p_perform_($p *m, int inst, bool by_state, int element, const $p_action_def_ *a,
                        bool emit) {
  const int slot = a->signal >= 0 ? $p_slot_of_(inst, a->signal) : -1;
  if (emit) {
    $p_emit_(m, slot);
  }
  if (slot >= 0 && a->value != NULL) {
    m->slot_value[slot] = a->value;
  }
  if (m->action_count < $P_ACTIONS_) {
    $p_action *r = &m->actions[m->action_count];
    r->instance = inst;
    r->by_state = by_state;
    r->element = element;
    r->action = a->action;
    r->text = a->text;
    m->action_slot[m->action_count] = slot;
    ++m->action_count;
  }
}

/* engine::deactivate: an instance's automata and those of the charts it runs
   are numbered together. */
static void $p_deactivate_($p *m, int inst) {
  int g;
  for (g = $p_instances_[inst].first_automaton; g < $p_instances_[inst].automaton_end; ++g) {
    m->config[g] = $P_INACTIVE_;
  }
}

static void $p_push_($p *m, int kind, int inst, int g, int s) {
  $p_frame_ *f = &m->frames[m->frame_count++];
  f->kind = kind;
  f->inst = inst;
  f->a = 0;
  f->g = g;
  f->s = s;
}

/* engine::enter up to the start of the chart the state runs: that start and
   the rest of enter are left on the stack. */
static void $p_enter_($p *m, int inst, int g, int s, bool apply) {
  const $p_state_ *st = $p_state_of_(inst, s);
  const int child = $p_child_of_(inst, s);
  int k;
  for (k = 0; k < st->action_count; ++k) {
    $p_perform_(m, inst, true, s, &$p_action_defs_[st->first_action + k], true);
  }
  if (apply) {
    m->config[g] = s;
  }
  if (child >= 0) {
    $p_push_(m, $P_AFTER_, inst, g, s);
    $p_push_(m, $P_START_, child, -1, -1);
  } else if (st->final && apply) {
    m->config[g] = $P_TERMINATED_;
  }
}

/* engine::take up to its target entered. */
static void $p_take_($p *m, int inst, int g, int t, bool apply) {
  const $p_transition_ *tr = $p_transition_of_(inst, t);
  int k;
  m->fired[$p_instances_[inst].first_fired + t] = 1;
  for (k = 0; k < tr->action_count; ++k) {
    $p_perform_(m, inst, false, t, &$p_action_defs_[tr->first_action + k], true);
  }
  if (tr->target >= 0) {
    $p_enter_(m, inst, g, tr->target, apply);
  } else if (apply) {
    m->config[g] = $P_TERMINATED_;
  }
}

/* engine::start, and what enter and take left on the stack. */
static void $p_run_($p *m, bool apply) {
  while (m->frame_count > 0) {
    $p_frame_ *f = &m->frames[m->frame_count - 1];
    if (f->kind == $P_START_) {
      const $p_program_ *p = $p_program_of_(f->inst);
      if (f->a < p->automaton_count) {
        const int inst = f->inst;
        const int a = f->a++;
        $p_take_(m, inst, $p_instances_[inst].first_automaton + a,
                 $p_initials_[p->first_initial + a], apply);
      } else {
        --m->frame_count;
      }
    } else {
      const int inst = f->inst;
      const int g = f->g;
      const int s = f->s;
      --m->frame_count;
      if ($p_state_of_(inst, s)->final && apply) {
        m->config[g] = $P_TERMINATED_;
        $p_deactivate_(m, $p_child_of_(inst, s));
      }
    }
  }
}

/* engine::collect: the active states, in the order of the instance tree (a
   state's chart right after it). */
static void $p_collect_($p *m) {
  int sp = 1;
  m->part_count = 0;
  m->frames[0].inst = 0;
  m->frames[0].a = 0;
  m->frames[0].s = -1; /* the parent participant */
  while (sp > 0) {
    $p_frame_ *f = &m->frames[sp - 1];
    const $p_program_ *p = $p_program_of_(f->inst);
    int inst;
    int g;
    int s;
    $p_participant_ *part;
    if (f->a >= p->automaton_count) {
      --sp;
      continue;
    }
    inst = f->inst;
    g = $p_instances_[inst].first_automaton + f->a++;
    s = m->config[g];
    if (s < 0) {
      continue;
    }
    part = &m->parts[m->part_count];
    memset(part, 0, sizeof *part);
    part->automaton = g;
    part->inst = inst;
    part->state = s;
    part->parent = f->s;
    part->choice = -1;
    part->child = $p_child_of_(inst, s);
    ++m->part_count;
    if (part->child >= 0) {
      const $p_instance_ *child = &$p_instances_[part->child];
      const int count = $p_program_of_(part->child)->automaton_count;
      bool done = true;
      int c;
      for (c = 0; c < count; ++c) {
        done = done && m->config[child->first_automaton + c] == $P_TERMINATED_;
      }
      part->child_done_before = done;
      m->frames[sp].inst = part->child;
      m->frames[sp].a = 0;
      m->frames[sp].s = m->part_count - 1;
      ++sp;
    }
  }
}

/* engine::child_terminates */
static unsigned char $p_child_terminates_(const $p *m, int i) {
  bool all = true;
  int j;
  for (j = i + 1; j < m->part_count; ++j) {
    const $p_participant_ *c = &m->parts[j];
    bool ends = false;
    if (c->parent < i) {
      break;
    }
    if (c->parent != i) {
      continue;
    }
    if (!c->decided) {
      all = false;
      continue;
    }
    if (c->choice >= 0) {
      const $p_transition_ *t = $p_transition_of_(c->inst, c->choice);
      ends = t->target < 0 || $p_state_of_(c->inst, t->target)->final;
    }
    if (!ends) {
      return $P_ABSENT_;
    }
  }
  return all ? $P_PRESENT_ : $P_UNKNOWN_;
}

/* engine::variant_result */
typedef struct $p_variant_ {
  bool decided;
  int count;
  int fired;
  int true_count;
  int trues[$P_CANDIDATES_];
} $p_variant_;

/* engine::evaluate */
static void $p_evaluate_($p *m, int inst, int first, int count, $p_variant_ *r,
                         bool *strong_possible, int *possible, int *possible_count) {
  const int *slots = $p_slots_of_(inst);
  int k;
  r->decided = true;
  r->count = 0;
  r->fired = -1;
  r->true_count = 0;
  for (k = 0; k < count; ++k) {
    const $p_candidate_ *c = &$p_candidates_[first + k];
    const unsigned char v = $p_eval_(m, slots, c);
    if (v == $P_UNKNOWN_) {
      r->decided = false;
    }
    if (v != $P_ABSENT_) {
      int j;
      bool known = false;
      if (c->strong) {
        *strong_possible = true;
      }
      for (j = 0; j < *possible_count; ++j) {
        known = known || possible[j] == c->transition;
      }
      if (!known) {
        possible[(*possible_count)++] = c->transition;
      }
    }
    if (v == $P_PRESENT_) {
      ++r->count;
      r->fired = c->transition;
      r->trues[r->true_count++] = c->transition;
    }
  }
}

static void $p_append_(char *text, size_t *length, const char *more) {
  while (*more != '\0' && *length + 1 < $P_MESSAGE_SIZE) {
    text[(*length)++] = *more++;
  }
  text[*length] = '\0';
}

static void $p_append_number_(char *text, size_t *length, int n) {
  char digits[24];
  int d = 0;
  unsigned u = (unsigned)n;
  char one[2];
  do {
    digits[d++] = (char)('0' + (char)(u % 10u));
    u /= 10u;
  } while (u != 0u);
  one[1] = '\0';
  while (d > 0) {
    one[0] = digits[--d];
    $p_append_(text, length, one);
  }
}

/* engine::fail_conflict */
static void $p_fail_conflict_($p *m, const $p_participant_ *p, int part) {
  size_t length = 0;
  int k;
  m->message[0] = '\0';
  $p_append_(m->message, &length, "several transitions can fire in state ");
  $p_append_(m->message, &length, $p_state_of_(p->inst, p->state)->name);
  $p_append_(m->message, &length, ": ");
  for (k = 0; k < p->conflicting_count; ++k) {
    if (k != 0) {
      $p_append_(m->message, &length, ", ");
    }
    $p_append_number_(m->message, &length, m->conflicting[part][k]);
  }
}

/* engine::pass: one pass over the participants; returns whether anything
   changed, and sets `failed` for a conflict that counts. */
static bool $p_pass_($p *m, bool *failed) {
  bool progress = false;
  int i;
  for (i = 0; i < m->part_count; ++i) {
    $p_participant_ *p = &m->parts[i];
    const $p_state_ *st;
    const int inst = p->inst;
    int k;
    if (p->done) {
      /* Decided and counted under sure ancestors: such ancestors are never killed
         after, so another visit would change nothing. */
      continue;
    }
    if (p->parent >= 0) {
      const $p_participant_ *up = &m->parts[p->parent];
      p->ancestor_dead = up->killed || up->ancestor_dead;
      p->ancestor_ok = up->sure && up->ancestor_ok;
    } else {
      p->ancestor_dead = false;
      p->ancestor_ok = true;
    }
    if (p->ancestor_dead) {
      continue;
    }
    st = $p_state_of_(inst, p->state);
    if (!p->decided) {
      unsigned char with = $P_ABSENT_;
      if (st->has_termination && p->child >= 0) {
        with = p->child_done_before ? $P_PRESENT_ : $p_child_terminates_(m, i);
      }
      if (p->evaluated && with == p->with_seen &&
          !$p_read_changed_(m, inst, st, p->evaluated_at)) {
        /* engine::evaluate would give what it gave last time: only a conflict
           found then can count now, its ancestors having become sure since. */
        if (p->last_conflict && p->ancestor_ok) {
          $p_fail_conflict_(m, p, i);
          *failed = true;
          return true;
        }
      } else {
        bool strong_possible = false;
        bool decided = false;
        bool conflict = false;
        int choice = -1;
        $p_variant_ a;
        $p_variant_ b;
        const $p_variant_ *trues = &a;
        p->evaluated = true;
        p->evaluated_at = m->changes;
        p->with_seen = with;
        p->possible_count = 0;
        if (with != $P_UNKNOWN_) {
          if (with == $P_PRESENT_) {
            $p_evaluate_(m, inst, st->first_terminating, st->terminating_count, &a,
                         &strong_possible, m->possible[i], &p->possible_count);
          } else {
            $p_evaluate_(m, inst, st->first_plain, st->plain_count, &a, &strong_possible,
                         m->possible[i], &p->possible_count);
          }
          if (a.decided) {
            decided = a.count <= 1;
            conflict = a.count > 1;
            choice = a.count == 1 ? a.fired : -1;
          }
        } else {
          $p_evaluate_(m, inst, st->first_plain, st->plain_count, &a, &strong_possible,
                       m->possible[i], &p->possible_count);
          $p_evaluate_(m, inst, st->first_terminating, st->terminating_count, &b,
                       &strong_possible, m->possible[i], &p->possible_count);
          if (a.decided && b.decided) {
            if (a.count <= 1 && b.count <= 1 && a.fired == b.fired) {
              decided = true;
              choice = a.count == 1 ? a.fired : -1;
            } else if (a.count > 1 && b.count > 1) {
              conflict = true;
              trues = &b;
            }
          }
        }
        p->last_conflict = conflict;
        if (!strong_possible && !p->sure) {
          p->sure = true;
          progress = true;
        }
        if (conflict) {
          p->conflict = true;
          p->conflicting_count = trues->true_count;
          for (k = 0; k < trues->true_count; ++k) {
            m->conflicting[i][k] = trues->trues[k];
          }
          if (p->ancestor_ok) {
            $p_fail_conflict_(m, p, i);
            *failed = true;
            return true;
          }
        }
        if (decided) {
          p->decided = true;
          p->conflict = false;
          p->choice = choice;
          p->possible_count = 0;
          if (choice >= 0) {
            m->possible[i][p->possible_count++] = choice;
          }
          p->killed = choice >= 0 && $p_transition_of_(inst, choice)->strong;
          if (!p->killed) {
            p->sure = true;
          }
          progress = true;
        }
      }
    }
    if (p->ancestor_ok) {
      if (p->sure && !p->state_counted) {
        const int *slots = $p_slots_of_(inst);
        for (k = 0; k < st->action_count; ++k) {
          const $p_action_def_ *a = &$p_action_defs_[st->first_action + k];
          $p_emit_(m, a->signal >= 0 ? slots[a->signal] : -1);
        }
        p->state_counted = true;
        progress = true;
      }
      if (p->decided && !p->choice_counted) {
        if (p->choice >= 0) {
          const $p_transition_ *t = $p_transition_of_(inst, p->choice);
          const int *slots = $p_slots_of_(inst);
          for (k = 0; k < t->action_count; ++k) {
            const $p_action_def_ *a = &$p_action_defs_[t->first_action + k];
            $p_emit_(m, a->signal >= 0 ? slots[a->signal] : -1);
          }
          if (t->target >= 0) {
            const $p_entry_ *e = &$p_entries_[$p_instances_[inst].first_entry + t->target];
            for (k = 0; k < e->count; ++k) {
              $p_emit_(m, $p_entry_slots_[e->first + k]);
            }
          }
        }
        p->choice_counted = true;
        progress = true;
      }
      p->done = p->decided;
    }
  }
  return progress;
}

static void $p_mark_($p *m, int slot) {
  if (slot >= 0) {
    m->mark[slot] = 1;
  }
}

/* engine::settle_absent: unknown signals that no participant could still emit
   become absent. Only the locals and outputs can be unknown: the loops over the
   slots go over those alone, in slot order all the same. */
static bool $p_settle_absent_($p *m) {
  bool changed = false;
  int i;
  int k;
  if (m->unknown_left == 0) {
    return false;
  }
  for (k = 0; k < $P_UNKNOWNS_; ++k) {
    m->mark[$p_unknowns_[k]] = 0;
  }
  for (i = 0; i < m->part_count; ++i) {
    const $p_participant_ *p = &m->parts[i];
    const int inst = p->inst;
    if (p->ancestor_dead) {
      continue;
    }
    if (!p->killed && !p->state_counted) {
      const $p_state_ *st = $p_state_of_(inst, p->state);
      for (k = 0; k < st->action_count; ++k) {
        const $p_action_def_ *a = &$p_action_defs_[st->first_action + k];
        $p_mark_(m, a->signal >= 0 ? $p_slot_of_(inst, a->signal) : -1);
      }
    }
    if (!p->choice_counted) {
      int j;
      for (j = 0; j < p->possible_count; ++j) {
        const $p_transition_ *tr = $p_transition_of_(inst, m->possible[i][j]);
        for (k = 0; k < tr->action_count; ++k) {
          const $p_action_def_ *a = &$p_action_defs_[tr->first_action + k];
          $p_mark_(m, a->signal >= 0 ? $p_slot_of_(inst, a->signal) : -1);
        }
        if (tr->target >= 0) {
          const $p_entry_ *e = &$p_entries_[$p_instances_[inst].first_entry + tr->target];
          for (k = 0; k < e->count; ++k) {
            $p_mark_(m, $p_entry_slots_[e->first + k]);
          }
        }
      }
    }
  }
  for (k = 0; k < $P_UNKNOWNS_; ++k) {
    const int slot = $p_unknowns_[k];
    if (m->status[slot] == $P_UNKNOWN_ && m->mark[slot] == 0) {
      m->status[slot] = $P_ABSENT_;
      m->changed_at[slot] = ++m->changes;
      --m->unknown_left;
      changed = true;
    }
  }
  return changed;
}

/* engine::fail_cycle: the root's outputs, its locals, then the locals of the
   charts it runs, each named once. */
static void $p_fail_cycle_($p *m) {
  size_t length = 0;
  bool any = false;
  int k;
  m->message[0] = '\0';
  $p_append_(m->message, &length, "causality cycle: the statuses of ");
  for (k = 0; k < $P_CYCLE_NAMES_; ++k) {
    const int slot = $p_cycle_[k].slot;
    if (m->status[slot] == $P_UNKNOWN_) {
      if (any) {
        $p_append_(m->message, &length, ", ");
      }
      $p_append_(m->message, &length, $p_cycle_[k].name);
      any = true;
      m->status[slot] = $P_ABSENT_;
    }
  }
  $p_append_(m->message, &length, " cannot be decided");
}

/* engine::commit, both of them: a participant's state actions and its chart's
   commit come before its own transition, which waits on `pending` until the
   participants below it are done. */
static void $p_leave_($p *m, int i) {
  const $p_participant_ *p = &m->parts[i];
  if (p->choice >= 0) {
    if (!p->above_left && p->child >= 0) {
      $p_deactivate_(m, p->child);
    }
    $p_take_(m, p->inst, p->automaton, p->choice, !p->above_left);
    $p_run_(m, !p->above_left);
  }
}

static void $p_commit_($p *m) {
  int top = 0;
  int i;
  int k;
  for (i = 0; i < m->part_count; ++i) {
    $p_participant_ *p = &m->parts[i];
    if (p->ancestor_dead) {
      continue;
    }
    while (top > 0 && m->pending[top - 1] != p->parent) {
      $p_leave_(m, m->pending[--top]);
    }
    if (p->parent >= 0) {
      const $p_participant_ *up = &m->parts[p->parent];
      p->above_left = up->above_left || up->choice >= 0;
    } else {
      p->above_left = false;
    }
    if (!p->killed) {
      const $p_state_ *st = $p_state_of_(p->inst, p->state);
      for (k = 0; k < st->action_count; ++k) {
        $p_perform_(m, p->inst, true, p->state, &$p_action_defs_[st->first_action + k], false);
      }
    }
    m->pending[top++] = i;
  }
  while (top > 0) {
    $p_leave_(m, m->pending[--top]);
  }
}

/* reactor::reset */
void $p_reset($p *m) {
  int k;
  for (k = 0; k < $P_AUTOMATA_; ++k) {
    m->config[k] = $P_INACTIVE_;
  }
  memset(m->previous, $P_ABSENT_, sizeof m->previous);
  m->first = true;
  m->unknown_left = 0;
  m->part_count = 0;
  m->frame_count = 0;
  m->action_count = 0;
  memset(m->fired, 0, sizeof m->fired);
  m->message[0] = '\0';
}

/* engine::step */
int $p_react($p *m, const $p_inputs *in, $p_outputs *out) {
  int k;
  bool failed = false;
  m->action_count = 0;
  m->frame_count = 0;
  m->part_count = 0;
  memset(m->fired, 0, sizeof m->fired);
  m->message[0] = '\0';
  memset(m->status, $P_ABSENT_, sizeof m->status);
  memset(m->changed_at, 0, sizeof m->changed_at);
  m->changes = 0;
  for (k = 0; k < $P_SLOTS_; ++k) {
    m->slot_value[k] = NULL;
  }
  $p_read_inputs_(m, in);
  if (m->first) {
    $p_push_(m, $P_START_, 0, -1, -1);
    $p_run_(m, true);
    m->first = false;
    memcpy(m->previous, m->status, sizeof m->status);
    $p_write_outputs_(m, out);
    return $P_OK;
  }
  for (k = 0; k < $P_PRES_; ++k) {
    const int source = $p_pres_[k].source;
    if (source >= 0) {
      m->status[$p_pres_[k].pre] = m->previous[source];
    } else {
      m->status[$p_pres_[k].pre] = $P_ABSENT_;
    }
  }
  /* Locals and outputs are unknown until emitted or until nothing can emit them. */
  for (k = 0; k < $P_UNKNOWNS_; ++k) {
    m->status[$p_unknowns_[k]] = $P_UNKNOWN_;
  }
  m->unknown_left = $P_UNKNOWNS_;
  $p_collect_(m);
  for (;;) {
    if ($p_pass_(m, &failed)) {
      if (failed) {
        $p_write_outputs_(NULL, out);
        return $P_SEVERAL;
      }
      continue;
    }
    if (!$p_settle_absent_(m)) {
      break;
    }
  }
  for (k = 0; k < m->part_count; ++k) {
    const $p_participant_ *p = &m->parts[k];
    if (!p->ancestor_dead && !p->decided) {
      int q;
      for (q = 0; q < m->part_count; ++q) {
        if (!m->parts[q].ancestor_dead && m->parts[q].conflict) {
          $p_fail_conflict_(m, &m->parts[q], q);
          $p_write_outputs_(NULL, out);
          return $P_SEVERAL;
        }
      }
      $p_fail_cycle_(m);
      $p_write_outputs_(NULL, out);
      return $P_CAUSALITY;
    }
  }
  $p_commit_(m);
  memcpy(m->previous, m->status, sizeof m->status);
  $p_write_outputs_(m, out);
  return $P_OK;
}

bool $p_terminated(const $p *m) {
  int a;
  for (a = 0; a < $p_programs_[0].automaton_count; ++a) {
    if (m->config[a] != $P_TERMINATED_) {
      return false;
    }
  }
  return true;
}

int $p_state(const $p *m, int automaton) {
  return m->config[automaton];
}

const char *$p_state_name(const $p *m, int automaton) {
  const int s = m->config[automaton];
  return s < 0 ? "-" : $p_state_of_($p_automata_[automaton], s)->name;
}

int $p_automaton_instance(int automaton) {
  return $p_automata_[automaton];
}

int $p_instance_parent(int instance) {
  return $p_instances_[instance].parent;
}

int $p_instance_parent_state(int instance) {
  return $p_instances_[instance].parent_state;
}

const char *$p_instance_file(int instance) {
  return $p_program_of_(instance)->file;
}

int $p_instance_transition_count(int instance) {
  return $p_program_of_(instance)->transition_count;
}

bool $p_fired(const $p *m, int instance, int transition) {
  return m->fired[$p_instances_[instance].first_fired + transition] != 0;
}

int $p_action_count(const $p *m) {
  return m->action_count;
}

const $p_action *$p_action_at(const $p *m, int k) {
  return &m->actions[k];
}

const char *$p_message(const $p *m) {
  return m->message;
}

static void $p_put_(char *text, size_t size, size_t *length, const char *more) {
  while (*more != '\0') {
    if (*length + 1 < size) {
      text[*length] = *more;
    }
    ++*length;
    ++more;
  }
}

/* configuration_text (src/sim/eso.cpp), over the instance tree with a stack. */
size_t $p_state_text(const $p *m, char *text, size_t size) {
  int inst[$P_DEPTH_];
  int next[$P_DEPTH_];
  int sp = 1;
  size_t length = 0;
  inst[0] = 0;
  next[0] = 0;
  while (sp > 0) {
    const int i = inst[sp - 1];
    const int a = next[sp - 1];
    int s;
    if (a >= $p_program_of_(i)->automaton_count) {
      --sp;
      if (sp > 0) {
        $p_put_(text, size, &length, "}");
      }
      continue;
    }
    ++next[sp - 1];
    if (a > 0) {
      $p_put_(text, size, &length, " ");
    }
    s = m->config[$p_instances_[i].first_automaton + a];
    if (s < 0) {
      $p_put_(text, size, &length, "-");
      continue;
    }
    $p_put_(text, size, &length, $p_state_of_(i, s)->name);
    if ($p_child_of_(i, s) >= 0) {
      $p_put_(text, size, &length, "{");
      inst[sp] = $p_child_of_(i, s);
      next[sp] = 0;
      ++sp;
    }
  }
  if (size > 0) {
    text[length < size ? length : size - 1] = '\0';
  }
  return length;
}

const char *$p_input_name(int input) {
  return $p_input_names_[input];
}

const char *$p_output_name(int output) {
  return $p_output_names_[output];
}
)";

} // namespace pellox::codegen
