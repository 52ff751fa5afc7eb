/*
 * Tests the create-shortcut step of the maintenance wizard with the fixture's fake view and shell.
 * Each test starts on page 2 and needs the client executable in the client folder. The fake shell
 * records each link it is asked to save, and the tests read the message boxes and the page the
 * view ends on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "controller/controller_fixture.h"
#include "controller/expected_texts.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;

class ShortcutTest : public ControllerTest {
  protected:
    // FormActivate shows page 0, and two Next clicks reach page 2, where the shortcut button is.
    ShortcutTest() {
        controller->FormActivate();
        controller->bbtnNextClick();
        controller->bbtnNextClick();
    }

    void PlaceClient() { std::ofstream(Folder() / "PX3.EXE") << "client"; }
    std::string Target() const { return Folder().string() + "\\PX3.EXE"; }
    std::string Desktop() const { return (Folder() / "Desktop").string(); }
};

// Without PX3.EXE the click shows one box that quotes the target path, and the shell is asked for
// nothing.
TEST_F(ShortcutTest, AMissingClientStopsBeforeTheDesktopIsAskedFor) {
    Click(&MaintenanceController::bbtnCreateShortcutClick);
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, std::string(expected::kTargetMissingBefore) + "\"" + Target() +
                                      "\"" + expected::kTargetMissingAfter + ".");
    EXPECT_TRUE(shell.asked.empty());
    EXPECT_EQ(view.page, 2);
}

// A created shortcut is recorded as a task and moves the wizard to its finish page, under the
// success box; the same shortcut again is refused.
TEST_F(ShortcutTest, ACreatedShortcutMovesToTheFinishPageAndCannotBeMadeTwice) {
    PlaceClient();
    Click(&MaintenanceController::bbtnCreateShortcutClick);

    EXPECT_THAT(shell.asked, ElementsAre(16));
    // The fake shell records a link as its fields joined by "|": the title, the desktop folder and
    // the target, then two empty fields.
    EXPECT_THAT(shell.links, ElementsAre(std::string(expected::kClientProductName) + "|" +
                                         Desktop() + "|" + Target() + "||"));
    EXPECT_EQ(view.page, 3);
    EXPECT_EQ(view.Text(Control::bbtnNext), expected::kFinishCaption);
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre(expected::kTaskShortcut, ""));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0], (ShownBox{expected::kShortcutCreated, expected::kCaptionInformation,
                                       MessageIcon::Information, MessageButtons::Ok}));

    // Prior returns to page 2, and the second click finds the shortcut already made and saves no
    // second link.
    controller->bbtnPriorClick();
    EXPECT_EQ(view.page, 2);
    Click(&MaintenanceController::bbtnCreateShortcutClick);
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[1].text, expected::kShortcutExists);
    EXPECT_EQ(shell.links.size(), 1u);
}

TEST_F(ShortcutTest, AShortcutThatCannotBeSavedIsReportedAndTheWizardStays) {
    PlaceClient();
    shell.saves = false;
    // An empty title still reaches the shell, so the recorded link starts with "|". Because the
    // save is refused, no task is added and the page stays at 2.
    view.SetText(Control::edtTitle, "");
    Click(&MaintenanceController::bbtnCreateShortcutClick);

    EXPECT_THAT(shell.links, ElementsAre("|" + Desktop() + "|" + Target() + "||"));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0], (ShownBox{expected::kShortcutFailed, expected::kCaptionError,
                                       MessageIcon::Stop, MessageButtons::Ok}));
    EXPECT_EQ(view.page, 2);
    EXPECT_TRUE(controller->FinishedTasks().empty());
}

}  // namespace
}  // namespace px3::testing
