/*
 * Implements the maintenance view with no window: reads return empty text and option 0, setters do
 * nothing, and every message box answers Yes except one with the Stop icon, which throws with the
 * box's text so that a failing wizard aborts the benchmark. Each position set on the progress bar
 * increments progress_reports, which a caller can reset and read between fetches. The progress
 * total is stored so that ProgressTotal returns the last value set, 100 before any call.
 */
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/maintenance_view.h"

// A window for the benchmarks that drive the controller alone: it answers every question with
// Yes, shows nothing, counts the progress reports and fails on an error box.
class QuietView : public px3::MaintenanceView {
  public:
    std::string Text(px3::Control) const override { return {}; }
    void SetText(px3::Control, const std::string&) override {}
    void SetEnabled(px3::Control, bool) override {}
    void SetColor(px3::Control, px3::ViewColor) override {}
    void Focus(px3::Control) override {}
    void ShowPage(int) override {}
    int ChosenOption() const override { return 0; }
    int32_t ProgressTotal() const override { return total_; }
    void SetProgressTotal(int32_t total) override { total_ = total; }
    void SetProgressPosition(int32_t) override { ++progress_reports; }
    px3::MessageResult ShowMessageBox(const std::string& text, const std::string&,
                                      px3::MessageIcon icon, px3::MessageButtons) override {
        if (icon == px3::MessageIcon::Stop) {
            throw std::runtime_error("the wizard failed: " + text);
        }
        return px3::MessageResult::Yes;
    }
    // Declines every password query, so the wizard gets no password from this view.
    bool PasswordQuery(const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void SetChooserEntries(const std::vector<std::string>&) override {}
    // The chooser always reports no choice.
    bool ShowChooser() override { return false; }
    std::string ChosenEntry() const override { return {}; }
    void Close() override {}

    int progress_reports = 0;

  private:
    int32_t total_ = 100;
};
