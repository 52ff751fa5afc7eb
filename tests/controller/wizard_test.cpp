/*
 * Tests the maintenance controller's first show, its page navigation, its list of finished tasks
 * and its error display, using fakes from the controller fixture. FormActivate fills the window's
 * texts and shows page 0. Next and Prior move between pages 0 and 3, and Next on page 3 closes the
 * window. Failures raised inside loop.RunGuarded reach the error display, which shows them in a
 * stop box captioned with the application title.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "base/exception.h"
#include "controller/controller_fixture.h"
#include "controller/expected_texts.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(ControllerTest, FirstShowFillsTheWindowAndShowsTheWelcomePage) {
    controller->FormActivate();

    EXPECT_EQ(view.page, 0);
    EXPECT_EQ(view.Text(Control::spVersion), "Version 3.8C");
    EXPECT_EQ(view.colors[Control::spVersion], ViewColor::Green);
    EXPECT_EQ(view.colors[Control::spPath], ViewColor::Green);
    EXPECT_EQ(view.Text(Control::spPath), Folder().string());
    EXPECT_EQ(view.Text(Control::edtTitle), expected::kClientProductName);
    EXPECT_EQ(view.Text(Control::mmAppExeName), Folder().string() + "\\PX3.EXE");
    EXPECT_EQ(view.Text(Control::lblWelcome), expected::kWelcomeLineFilled);
    EXPECT_EQ(view.Text(Control::lblWelcomeFiles), expected::kWelcomeFilesTaskFilled);
    EXPECT_EQ(view.Text(Control::lblFinish), expected::kFinishLineFilled);
    EXPECT_EQ(view.Text(Control::lblFetchHeader), "PX3");
    EXPECT_EQ(view.Text(Control::lblShortcutHeader), "PX3");
    // The machine profile comes from the fakes during the first show, and the serial is checked
    // only by its length of 10.
    EXPECT_EQ(controller->Machine().OsDescription, "Microsoft Windows 10 Pro 64-bit");
    EXPECT_EQ(controller->Machine().DeviceSerial.size(), 10u);
    EXPECT_EQ(controller->WebInfoConstants().ServiceBaseAddress.substr(0, 7), "http://");
    EXPECT_TRUE(view.boxes.empty());
}

// Worked example: in "%APPName% and %APPName%, %appname%" the second and the lower-case
// placeholders stay. In the finish line "%APPName%" is left as it is, and only the first "%APP%"
// becomes PX3.
TEST_F(ControllerTest, OnlyTheFirstPlaceholderOfATextIsReplacedAndCaseMatters) {
    view.SetText(Control::lblWelcome, "%APPName% and %APPName%, %appname%");
    view.SetText(Control::lblFinish, "%APPName% %APP% %APP%");

    controller->FormActivate();

    EXPECT_EQ(view.Text(Control::lblWelcome),
              std::string(expected::kClientProductName) + " and %APPName%, %appname%");
    EXPECT_EQ(view.Text(Control::lblFinish), "%APPName% PX3 %APP%");
}

// A failing first-show step is shown and ends the first show: no page is shown after it.
TEST_F(ControllerTest, AFailingFirstShowStepIsShownAndEndsTheFirstShow) {
    // Refusing this one query makes FormActivate throw, and RunGuarded catches and shows the
    // failure. Page -1 and an empty title show that no page was shown and the title was never
    // filled.
    management.Refuse("Select DeviceID, SystemName From Win32_DiskPartition Where Bootable = True");

    loop.RunGuarded([&] { controller->FormActivate(); });

    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].caption, expected::kAppTitle);
    EXPECT_EQ(view.boxes[0].icon, MessageIcon::Stop);
    EXPECT_EQ(view.page, -1);
    EXPECT_EQ(view.Text(Control::edtTitle), "");
}

// Each case is a click sequence made after a fresh first show, with the page, the Prior state and
// the Next caption that the sequence must end with.
struct NavigationCase {
    std::vector<std::string> clicks;  // "next" or "prior"
    int page;
    bool priorEnabled;
    const char* nextCaption;
};

TEST_F(ControllerTest, NextAndPriorWalkThePagesWithTheirCaptions) {
    const std::vector<NavigationCase> cases = {
        {{}, 0, false, texts::kNextCaption},
        {{"next"}, 1, true, texts::kNextCaption},
        {{"next", "next"}, 2, true, texts::kNextCaption},
        {{"next", "next", "next"}, 3, true, texts::kFinishCaption},
        {{"next", "next", "next", "prior"}, 2, true, texts::kNextCaption},
        {{"next", "prior"}, 0, false, texts::kNextCaption},
        {{"next", "next", "prior", "prior", "prior"}, 0, false, texts::kNextCaption},
        {{"prior"}, 0, false, texts::kNextCaption},
    };
    // A fresh view and controller for each case keep one walk's page from carrying into the next,
    // and the walk string names the case when it fails. Extra Prior clicks stay on page 0. No case
    // clicks Next on page 3, so no case may close the window.
    for (const NavigationCase& navigation : cases) {
        FakeView fresh;
        MaintenanceController wizard(
            loop, fresh,
            MaintenanceServices{files, shell, management, SystemProfileReader(),
                                SystemProfileWriter()});
        wizard.FormActivate();
        std::string walk;
        for (const std::string& click : navigation.clicks) {
            walk += click + " ";
            if (click == "next") {
                wizard.bbtnNextClick();
            } else {
                wizard.bbtnPriorClick();
            }
        }
        EXPECT_EQ(fresh.page, navigation.page) << walk;
        EXPECT_EQ(wizard.CurrentPage(), navigation.page) << walk;
        EXPECT_EQ(fresh.Enabled(Control::bbtnPrior), navigation.priorEnabled) << walk;
        EXPECT_EQ(fresh.Text(Control::bbtnNext), navigation.nextCaption) << walk;
        EXPECT_EQ(fresh.closes, 0) << walk;
    }
}

// Three clicks reach page 3, and the fourth Next closes the window. Cancel closes it too, and the
// fake view counts every close.
TEST_F(ControllerTest, NextOnTheFinishPageAndExitCloseTheWindow) {
    controller->FormActivate();
    for (int click = 0; click < 3; ++click) {
        controller->bbtnNextClick();
    }
    EXPECT_EQ(view.closes, 0);
    controller->bbtnNextClick();
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(view.focused, Control::bbtnNext);

    controller->bbtnCancelClick();
    EXPECT_EQ(view.closes, 2);
}

// Tasks are compared without regard to case, so "* TASK a" is refused. Each task adds itself and
// an empty line, and the memo puts CRLF after every line.
TEST_F(ControllerTest, AFinishedTaskIsListedOnceWithAnEmptyLineAfterIt) {
    controller->AddFinishedTask("* Task A");
    controller->AddFinishedTask("* TASK a");
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre("* Task A", ""));
    EXPECT_EQ(view.Text(Control::mmFinished), "* Task A\r\n\r\n");

    controller->AddFinishedTask("* Task B");
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre("* Task A", "", "* Task B", ""));
}

// The error display appends "." when the text's last byte sorts above "." (a Chinese text, a
// letter), not after "." or "!" or a blank, and shows nothing for a silent abort.
TEST_F(ControllerTest, TheErrorDisplayEndsTextsThatSortAboveADotWithADot) {
    // Worked cases: "1/2" ends in '2', which sorts above '.', so it gets a dot. "blank " ends in a
    // space and "Stop!" in '!', both below '.', so neither gets one. "" gets nothing added but
    // still shows an empty box.
    struct Case {
        std::string raised;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"Server Error", "Server Error."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"blank ", "blank "},
        {"1/2", "1/2."},
        {expected::kNetworkProblem, std::string(expected::kNetworkProblem) + "."},
        {"", ""},
    };
    for (const Case& c : cases) {
        view.boxes.clear();
        loop.RunGuarded([&] { throw Exception(c.raised); });
        ASSERT_EQ(view.boxes.size(), 1u) << c.raised;
        EXPECT_EQ(view.boxes[0],
                  (ShownBox{c.shown, expected::kAppTitle, MessageIcon::Stop, MessageButtons::Ok}));
    }
    view.boxes.clear();
    // EAbort shows no box, while a standard exception is shown the same way as an Exception, so
    // only one box follows these two throws.
    loop.RunGuarded([] { throw EAbort(); });
    loop.RunGuarded([] { throw std::runtime_error("a failure of the library"); });
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "a failure of the library.");
}

}  // namespace
}  // namespace px3::testing
