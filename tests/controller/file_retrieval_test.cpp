/*
 * Checks the wizard's file fetch against central servers started outside the test. Each server's
 * port is named by an environment variable, and their client folders lie under
 * PX3_CENTRAL_SERVER_ROOTS. A test activates the form, saves connection settings for one server
 * and connects with the maintenance password. It then clicks the fetch button with a scripted
 * answer to its question and inspects the boxes, the tool's folder and the finished-task lines.
 * The servers differ in what they reply, so the choice of server selects the controller path under
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/maintenance_password.h"
#include "controller/controller_fixture.h"
#include "controller/expected_texts.h"

namespace px3::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The client files of the "client" server, as the launcher made them.
std::filesystem::path ServedFolder() {
    // An unset variable yields the relative path client rather than a null dereference.
    const char* root = std::getenv("PX3_CENTRAL_SERVER_ROOTS");
    return std::filesystem::path(root == nullptr ? "" : root) / "client";
}

class FileRetrievalTest : public ControllerTest {
  protected:
    void ConnectTo(const std::string& server) {
        // ASSERT inside a void helper only returns from the helper, so callers wrap ConnectTo in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        controller->FormActivate();
        SaveSettingsFor(server);
        ASSERT_TRUE(Connect(MaintenancePassword())) << server;
    }

    void Fetch(MessageResult answer = MessageResult::Yes) {
        // Queues one answer for the confirmation question; if the fetch shows only Ok boxes, the
        // answer stays queued.
        view.answers.push_back(answer);
        Click(&MaintenanceController::btnGetRomoteFileClick);
    }

    void ChooseSingle(const std::string& entry) {
        // Option 1 selects a single file; rgChooseClick applies it before the chooser opens with
        // the scripted pick.
        view.option = 1;
        Click(&MaintenanceController::rgChooseClick);
        view.pick = entry;
        Click(&MaintenanceController::beRemoteFileNameButtonClick);
    }

    // The files of the tool's folder that the wizard may have written (not its settings).
    std::vector<std::string> WrittenFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : FolderListing()) {
            // Connection.ini is written by the test and Desktop by the fixture, so neither counts
            // as fetched.
            if (name != "Connection.ini" && name != "Desktop") {
                names.push_back(name);
            }
        }
        return names;
    }

    static std::string Served(const std::string& relative) {
        return ReadFile(ServedFolder() / relative);
    }
};

TEST_F(FileRetrievalTest, TheWholeClientIsWrittenByteForByteWithProgressAndATaskLine) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    Fetch();

    // Exactly two boxes, the confirmation question and the success notice, so no error came
    // between them.
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[0], (ShownBox{expected::kConfirmFetch, expected::kCaptionSystemNotice,
                                       MessageIcon::Question, MessageButtons::YesNo}));
    EXPECT_EQ(view.boxes[1],
              (ShownBox{expected::kWholeClientFetched, expected::kCaptionSystemNotice,
                        MessageIcon::Information, MessageButtons::Ok}));
    // Every regular file the server holds must exist in the tool's folder under the same relative
    // path and with the same bytes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ServedFolder())) {
        const auto relative = std::filesystem::relative(entry.path(), ServedFolder());
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadFile(Folder() / relative), ReadFile(entry.path())) << relative;
        }
    }
    // The fetch adds its task line once, and the second entry stays empty.
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre(expected::kTaskFetched, ""));
    ASSERT_FALSE(view.progress_positions.empty());
    // The bar returns to 0 once the copy ends.
    EXPECT_EQ(view.progress_positions.back(), 0);

    // A second full fetch leaves the task list as it was, so the line is not added twice.
    Fetch();
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre(expected::kTaskFetched, ""));
}

TEST_F(FileRetrievalTest, NoToTheQuestionOrNoConnectionFetchesNothing) {
    controller->FormActivate();
    Fetch();
    ASSERT_EQ(view.boxes.size(), 1u);
    // The not-connected check comes before the confirmation question, so only one box appears.
    EXPECT_EQ(view.boxes[0].text, std::string(expected::kNotConnected) + ".");
    // Drops whatever the refused fetch left queued, so the next question is answered only by what
    // the test queues.
    view.answers.clear();

    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    view.boxes.clear();
    Fetch(MessageResult::No);
    // Only the question was shown; answering No ends the fetch before any transfer.
    EXPECT_EQ(view.boxes.size(), 1u);
    EXPECT_TRUE(WrittenFiles().empty());
}

// A reply naming a file outside the tool's folder is refused before anything is written.
TEST_F(FileRetrievalTest, AnUnsafeNameInTheReplyWritesNothingAtAll) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("UNSAFE"));
    Fetch();
    ASSERT_EQ(view.boxes.size(), 2u);
    // The refused name appears quoted in the error, and the Stop icon marks the box as a failure.
    EXPECT_THAT(view.boxes[1].text, HasSubstr("\"..\\outside.txt\""));
    EXPECT_EQ(view.boxes[1].icon, MessageIcon::Stop);
    EXPECT_TRUE(WrittenFiles().empty());
    // The file beside the tool's folder must not hold the server's content.
    EXPECT_NE(ReadFile(Folder().parent_path() / "outside.txt"),
              "written outside the client folder");
    EXPECT_TRUE(controller->FinishedTasks().empty());
}

// A reply that does not come (an error reply, a connection closed in the middle of the reply)
// ends the fetch with its own message and writes nothing.
TEST_F(FileRetrievalTest, AMissingReplyEndsTheFetchWithItsMessage) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("ERROR"));
    Fetch();
    // The boxes are the question, then the server's refusal, then the controller's own closing
    // notice.
    ASSERT_EQ(view.boxes.size(), 3u);
    EXPECT_THAT(view.boxes[1].text, HasSubstr("The central server refused the request"));
    EXPECT_EQ(view.boxes[2].text, std::string(expected::kNoClientFiles) + ".");
    EXPECT_TRUE(WrittenFiles().empty());
}

TEST_F(FileRetrievalTest, AConnectionLostInTheMiddleOfTheReplyWritesNothing) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLOSEMID"));
    Fetch();
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_EQ(view.boxes.back().text, std::string(expected::kNoClientFiles) + ".");
    EXPECT_TRUE(WrittenFiles().empty());
    // Losing the connection also switches the status label to disconnected.
    EXPECT_EQ(view.Text(Control::lblConnectionStatus), expected::kStatusDisconnected);
}

// A write that fails in the middle of the set keeps the files written before it, leaves the
// file it was writing as it was, and leaves no temporary file behind.
TEST_F(FileRetrievalTest, AFailedWriteKeepsTheOldFileAndTheEarlierOnes) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    std::filesystem::create_directories(Folder() / "Bin" / "Sub");
    std::ofstream(Folder() / "Bin" / "Sub" / "x.dll") << "old";
    int saves = 0;
    // Counts only the saves that report zero bytes written so far, so the hook fires at the start
    // of the second file's save.
    SetSaveFaultHook([&](std::size_t written) { return written == 0 && ++saves == 2; });
    Fetch();
    // Reset before the assertions, so a failing assertion cannot leave the fault hook set for
    // later tests.
    SetSaveFaultHook({});

    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[1].text, "Stream write error.");
    // The exact listing shows that A.dll was kept and that no other file appeared.
    EXPECT_THAT(WrittenFiles(), ElementsAre("Bin", "Bin/A.dll", "Bin/Sub", "Bin/Sub/x.dll"));
    EXPECT_EQ(ReadFile(Folder() / "Bin" / "A.dll"), Served("Bin/A.dll"));
    EXPECT_EQ(ReadFile(Folder() / "Bin" / "Sub" / "x.dll"), "old");
    EXPECT_TRUE(controller->FinishedTasks().empty());
}

// Only one missing folder level is made for a file: one that needs two fails at that file with
// the input/output error (the small set lists Bin\Sub\deep.txt first).
TEST_F(FileRetrievalTest, AFileNeedingTwoNewFolderLevelsFailsWithTheInputOutputError) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("PLAIN"));
    Fetch();
    ASSERT_EQ(view.boxes.size(), 2u);
    // The error names the folder that could not be made, together with the I/O error text.
    EXPECT_THAT(view.boxes[1].text, HasSubstr("Bin\\Sub"));
    EXPECT_THAT(view.boxes[1].text, HasSubstr("I/O error"));
    // Because the failing file comes first, the set stops before anything is written.
    EXPECT_TRUE(WrittenFiles().empty());
}

TEST_F(FileRetrievalTest, TheChooserSplitsItsEntryAtTheFirstBackslash) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    ChooseSingle("Bin\\Sub\\x.dll");
    EXPECT_EQ(view.chooser_shows, 1);
    EXPECT_THAT(view.chooser_entries, ::testing::Contains("Bin\\Sub\\x.dll"));
    // Bin\Sub\x.dll splits into path Bin and name Sub\x.dll, and the local fields copy the remote
    // ones.
    EXPECT_EQ(view.Text(Control::edtRemotePath), "Bin");
    EXPECT_EQ(view.Text(Control::beRemoteFileName), "Sub\\x.dll");
    EXPECT_EQ(view.Text(Control::edtLocalPath), "Bin");
    EXPECT_EQ(view.Text(Control::edtLocalFileName), "Sub\\x.dll");

    // Only the folder Bin is made: the missing Sub makes the write fail.
    Fetch();
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_THAT(view.boxes[1].text, HasSubstr("Cannot create file"));
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "Bin"));

    std::filesystem::create_directory(Folder() / "Bin" / "Sub");
    view.boxes.clear();
    Fetch();
    ASSERT_EQ(view.boxes.size(), 2u);
    // Success names the local file as it stands in the local name field.
    EXPECT_EQ(view.boxes[1], (ShownBox{std::string(expected::kFileFetchedAs) + "Sub\\x.dll",
                                       expected::kCaptionInformation, MessageIcon::Information,
                                       MessageButtons::Ok}));
    EXPECT_EQ(ReadFile(Folder() / "Bin" / "Sub" / "x.dll"), Served("Bin/Sub/x.dll"));

    ChooseSingle("PX3.EXE");
    // An entry without a backslash leaves the path empty.
    EXPECT_EQ(view.Text(Control::edtRemotePath), "");
    EXPECT_EQ(view.Text(Control::beRemoteFileName), "PX3.EXE");

    view.pick.reset();
    Click(&MaintenanceController::beRemoteFileNameButtonClick);
    // Cancelling the chooser keeps the earlier name.
    EXPECT_EQ(view.Text(Control::beRemoteFileName), "PX3.EXE");
}

TEST_F(FileRetrievalTest, AnExistingLocalFileIsReplacedOnlyWhenTheAnswerIsYes) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    ChooseSingle("PX3.EXE");
    std::ofstream(Folder() / "PX3.EXE") << "old";

    // Yes to the confirmation, then No to the overwrite question.
    view.answers = {MessageResult::Yes, MessageResult::No};
    Click(&MaintenanceController::btnGetRomoteFileClick);
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[1], (ShownBox{expected::kOverwriteLocal, expected::kCaptionAttention,
                                       MessageIcon::Exclamation, MessageButtons::YesNo}));
    // No leaves the old bytes untouched.
    EXPECT_EQ(ReadFile(Folder() / "PX3.EXE"), "old");

    // Yes to both questions replaces the file and adds the task line.
    view.answers = {MessageResult::Yes, MessageResult::Yes};
    Click(&MaintenanceController::btnGetRomoteFileClick);
    EXPECT_EQ(ReadFile(Folder() / "PX3.EXE"), Served("PX3.EXE"));
    EXPECT_THAT(controller->FinishedTasks(), ElementsAre(expected::kTaskFetched, ""));
}

// Warnings and failures of the single-file fetch: nothing chosen, a blank local name, a remote
// file that is empty or missing, a local name that leads outside the tool's folder.
TEST_F(FileRetrievalTest, SingleFileWarningsAndFailures) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    view.option = 1;
    // With the single-file option and no file chosen, the warning follows the confirmation
    // question.
    Fetch();
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[1], (ShownBox{expected::kChooseFileFirst, expected::kCaptionWarning,
                                       MessageIcon::Exclamation, MessageButtons::Ok}));

    struct Case {
        std::string remote;
        std::string local;
        std::string shown;
    };
    // Whitespace counts as a blank name, and an empty remote file is reported like a missing one.
    // The last three local names are each refused and quoted in the error.
    const std::vector<Case> cases = {
        {"PX3.EXE", "   ", expected::kLocalNameEmpty},
        {"empty.dat", "empty.dat", std::string(expected::kRemoteFileMissing) + "."},
        {"none.dll", "none.dll", std::string(expected::kRemoteFileMissing) + "."},
        {"PX3.EXE", "..\\PX3.EXE", "\"..\\PX3.EXE\""},
        {"PX3.EXE", "CON", "\"CON\""},
        {"PX3.EXE", "a:stream", "\"a:stream\""},
    };
    for (const Case& c : cases) {
        view.boxes.clear();
        view.SetText(Control::beRemoteFileName, c.remote);
        view.SetText(Control::edtLocalFileName, c.local);
        Fetch();
        ASSERT_EQ(view.boxes.size(), 2u) << c.local;
        EXPECT_THAT(view.boxes[1].text, HasSubstr(c.shown)) << c.local;
    }
    EXPECT_TRUE(WrittenFiles().empty());
}

TEST_F(FileRetrievalTest, TheOptionGroupAndTheFolderButtonFollowTheChosenOption) {
    ASSERT_NO_FATAL_FAILURE(ConnectTo("CLIENT"));
    ChooseSingle("Bin\\A.dll");
    view.option = 1;
    // Clicking the same option again keeps the chosen name.
    Click(&MaintenanceController::rgChooseClick);
    EXPECT_EQ(view.Text(Control::beRemoteFileName), "A.dll");

    view.option = 0;
    Click(&MaintenanceController::rgChooseClick);
    // Going back to the whole client clears all four name fields.
    for (const Control control : {Control::edtRemotePath, Control::beRemoteFileName,
                                  Control::edtLocalPath, Control::edtLocalFileName}) {
        EXPECT_EQ(view.Text(control), "");
    }
    const int shows = view.chooser_shows;
    Click(&MaintenanceController::beRemoteFileNameButtonClick);
    // With the whole-client option, the folder button opens no chooser and only shows a warning.
    EXPECT_EQ(view.chooser_shows, shows);
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_EQ(view.boxes.back().text, expected::kWholeClientNeedsNoFile + std::string("."));
}

}  // namespace
}  // namespace px3::testing
