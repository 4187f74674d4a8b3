// The user on the other side of `user_dialogs` in a test: every question is
// recorded, and answered from what the test put in beforehand. Nothing modal is
// ever shown.
#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "messages/user_dialogs.hpp"
#include "model/plx_tpen_etat.hpp"
#include "model/plx_tpen_transition.hpp"

struct scripted_user {
  std::vector<String> messages;
  std::vector<pellox::two_answers> questions;
  std::vector<String> prompts;
  std::vector<pellox::file_request> file_requests;
  std::vector<std::pair<String, int>> reports;
  int state_dialogs = 0;
  int transition_dialogs = 0;

  bool act = false;                        // the answer to every two-answer question
  std::deque<String> inputs;               // answers of the prompt, in order; then ""
  std::deque<std::optional<String>> files; // answers of the file chooser; then none
  // The answers of the state and transition dialogs; none cancels them.
  std::optional<plx_tpen_etat> state_answer;
  std::optional<plx_tpen_transition> transition_answer;

  std::vector<String> chooser_titles() const {
    std::vector<String> titles;
    for (const pellox::file_request& request : file_requests) {
      titles.push_back(request.title);
    }
    return titles;
  }

  pellox::user_dialogs dialogs() {
    pellox::user_dialogs d;
    d.message = [this](const String& text) { messages.push_back(text); };
    d.ask = [this](const pellox::two_answers& question) {
      questions.push_back(question);
      return act;
    };
    d.prompt = [this](const String& prompt, const String&) {
      prompts.push_back(prompt);
      return take(inputs).value_or(String());
    };
    d.choose_file = [this](const pellox::file_request& request) {
      file_requests.push_back(request);
      return take(files).value_or(std::nullopt);
    };
    d.report = [this](const String& report, int width) { reports.emplace_back(report, width); };
    d.edit_state = [this](Fl_Window*, plx_tpen_fichier&, int, plx_tpen_etat& result) {
      ++state_dialogs;
      if (state_answer) {
        result = *state_answer;
      }
      return state_answer.has_value();
    };
    d.edit_transition = [this](Fl_Window*, plx_tpen_fichier&, int, plx_tpen_transition& result) {
      ++transition_dialogs;
      if (transition_answer) {
        result = *transition_answer;
      }
      return transition_answer.has_value();
    };
    return d;
  }

private:
  template <typename T> static std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty()) {
      return std::nullopt;
    }
    T first = std::move(queue.front());
    queue.pop_front();
    return first;
  }
};
