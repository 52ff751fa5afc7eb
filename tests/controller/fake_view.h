/*
 * Stands in for the maintenance window. The controller drives it through the MaintenanceView
 * interface, while tests read back what it was told from public fields and script its dialogs
 * through the deques and pick. Label texts live in a map and enabled state lives in a set of
 * disabled controls. The constructor seeds both so that a fresh view starts as the window's first
 * page would. Message boxes, password queries and chooser calls are each recorded before any
 * scripted answer is used.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/maintenance_view.h"
#include "base/text.h"

namespace px3::testing {

// A message box as the controller showed it.
struct ShownBox {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;

    // Defaulted equality lets tests compare whole boxes with EXPECT_EQ, and PrintTo below makes
    // gtest show a failing box readably.
    bool operator==(const ShownBox&) const = default;
};

inline void PrintTo(const ShownBox& box, std::ostream* out) {
    *out << "box " << ::testing::PrintToString(box.text) << " captioned "
         << ::testing::PrintToString(box.caption) << ", icon " << static_cast<int>(box.icon)
         << ", buttons " << static_cast<int>(box.buttons);
}

// A view that keeps what the controller tells it and answers its dialogs from scripts: the
// answers to questions, what is typed into the password dialog (upper-cased as the real dialog
// does; nullopt cancels), and the chooser's pick (nullopt cancels).
class FakeView : public MaintenanceView {
  public:
    // Seeds the captions and labels the controller reads back and disables the controls that start
    // greyed; every other control counts as enabled.
    FakeView() {
        texts_[Control::bbtnPrior] = texts::kPriorCaption;
        texts_[Control::bbtnNext] = texts::kNextCaption;
        texts_[Control::lblWelcome] = texts::kWelcomeLine;
        texts_[Control::lblWelcomeFiles] = texts::kWelcomeFilesTask;
        texts_[Control::lblFinish] = texts::kFinishLine;
        texts_[Control::lblFetchHeader] = texts::kHeaderProduct;
        texts_[Control::lblShortcutHeader] = texts::kHeaderProduct;
        texts_[Control::bbtnConnectToServer] = texts::kConnectCaption;
        texts_[Control::lblConnectionStatus] = texts::kStatusNotConnected;
        disabled_ = {
            Control::bbtnPrior,        Control::rgChoose,         Control::gbFile,
            Control::beRemoteFileName, Control::edtLocalFileName, Control::btnGetRomoteFile,
            Control::mmAppExeName,     Control::edtRemotePath,    Control::edtLocalPath};
    }

    std::string Text(Control control) const override {
        const auto found = texts_.find(control);
        // A control that was never given text reads as empty.
        return found == texts_.end() ? std::string() : found->second;
    }
    void SetText(Control control, const std::string& text) override { texts_[control] = text; }
    void SetEnabled(Control control, bool enabled) override {
        if (enabled) {
            disabled_.erase(control);
        } else {
            disabled_.insert(control);
        }
    }
    void SetColor(Control control, ViewColor color) override { colors[control] = color; }
    void Focus(Control control) override { focused = control; }
    void ShowPage(int shown) override { page = shown; }
    int ChosenOption() const override { return option; }
    int32_t ProgressTotal() const override { return progress_total; }
    void SetProgressTotal(int32_t total) override { progress_total = total; }
    void SetProgressPosition(int32_t position) override {
        progress_position = position;
        // Every position is also kept in order, so tests can check where a progress run ended as
        // well as its last value.
        progress_positions.push_back(position);
    }

    MessageResult ShowMessageBox(const std::string& text, const std::string& caption,
                                 MessageIcon icon, MessageButtons buttons) override {
        boxes.push_back(ShownBox{text, caption, icon, buttons});
        // Ok-only boxes never take a scripted answer, so an answer queued for a later question
        // waits in the deque.
        if (buttons == MessageButtons::Ok) {
            return MessageResult::Ok;
        }
        if (answers.empty()) {
            // Once the scripted answers run out, every question is answered No.
            return MessageResult::No;
        }
        const MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool PasswordQuery(const std::string& caption, const std::string& prompt,
                       std::string& value) override {
        // Recorded with the value as it was passed in, before any scripted text replaces it.
        password_queries.push_back(caption + "|" + prompt + "|" + value);
        // A nullopt entry is consumed and cancels the dialog; an empty deque cancels without
        // consuming anything.
        if (typed_passwords.empty() || !typed_passwords.front()) {
            if (!typed_passwords.empty()) {
                typed_passwords.pop_front();
            }
            return false;
        }
        // A scripted "secret" reaches the controller as "SECRET".
        value = UpperCaseAscii(*typed_passwords.front());
        typed_passwords.pop_front();
        return true;
    }

    void SetChooserEntries(const std::vector<std::string>& entries) override {
        chooser_entries = entries;
    }
    bool ShowChooser() override {
        ++chooser_shows;
        // pick is not consumed, so each show returns the same choice until a test changes it; a
        // cancel leaves ChosenEntry empty.
        chosen_entry = pick ? *pick : std::string();
        return pick.has_value();
    }
    std::string ChosenEntry() const override { return chosen_entry; }

    void Close() override { ++closes; }

    bool Enabled(Control control) const { return disabled_.count(control) == 0; }

    // Stays -1 until the controller shows a page.
    int page = -1;
    int option = 0;
    std::optional<Control> focused;
    std::map<Control, ViewColor> colors;
    // Returned by ProgressTotal until the controller sets another total.
    int32_t progress_total = 100;
    int32_t progress_position = 0;
    std::vector<int32_t> progress_positions;
    std::vector<ShownBox> boxes;
    std::deque<MessageResult> answers;
    std::deque<std::optional<std::string>> typed_passwords;
    std::vector<std::string> password_queries;
    std::vector<std::string> chooser_entries;
    std::optional<std::string> pick;
    std::string chosen_entry;
    int chooser_shows = 0;
    int closes = 0;

  private:
    std::map<Control, std::string> texts_;
    std::set<Control> disabled_;
};

}  // namespace px3::testing
