// Thunar's actions file on disk: what install -i and -u do to the user's
// own file, a linked one and a read-only one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/run_time_error.h"
#include "install/filemanager/converter_entry.h"
#include "install/filemanager/thunar_actions.h"
#include "tests/install/user_home.h"

namespace tonvale::testing {
namespace {

namespace fm = install::filemanager;

const char* const thunarFile = ".config/Thunar/uca.xml";

fm::EntryContext contextFor(const std::string& kestra) {
  return {fm::entryFoldersFromEnvironment(), kestra, true, true};
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The message of the failure `run` throws, or nothing.
template <typename Run>
std::string failureOf(Run run) {
  try {
    run();
  } catch (const RunTimeError& error) {
    return error.description();
  }
  return {};
}

struct UserFile {
  const char* name;
  const char* text;
};

// Each is the user's own: -i then -u gives it back byte for byte, and never
// removes it, also where no system copy exists.
const UserFile userFiles[] = {
    {"empty list", "<actions/>"},
    {"empty list with blank and attribute", "<actions version='1' />\n"},
    {"as Thunar saves an empty list",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n"},
    {"one action",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<name>Mine</name>\n"
     "\t<unique-id>1700000000000000-1</unique-id>\n\t<command>true %F</command>\n</action>\n"
     "</actions>\n"},
};

TEST(ThunarActionsFile, TheUsersOwnFileComesBackExactly) {
  for (const UserFile& file : userFiles) {
    const UserHome user;
    const std::string path = user.path(thunarFile);
    UserHome::write(path, file.text);
    std::filesystem::permissions(path, std::filesystem::perms(0600));

    EXPECT_TRUE(fm::installThunarAction(contextFor("/usr/bin/kestra"))) << file.name;
    EXPECT_NE(UserHome::read(path).find(fm::thunarUniqueId), std::string::npos) << file.name;
    EXPECT_TRUE(fm::removeThunarAction(fm::entryFoldersFromEnvironment())) << file.name;

    ASSERT_TRUE(std::filesystem::exists(path)) << file.name << " was removed";
    EXPECT_EQ(UserHome::read(path), file.text) << file.name;
    EXPECT_EQ(modeOf(path), 0600U) << file.name;
  }
}

// A file that install -i made goes again with -u, with or without a system
// copy to start from, also after a second -i.
TEST(ThunarActionsFile, AFileTheInstallerMadeGoesAgain) {
  for (const bool systemCopy : {false, true}) {
    const UserHome user;
    if (systemCopy) {
      UserHome::write(user.systemConfig + "/Thunar/uca.xml",
                      "<actions>\n<action><name>System</name></action>\n</actions>\n");
    }
    EXPECT_TRUE(fm::installThunarAction(contextFor("/usr/bin/kestra")));
    EXPECT_FALSE(fm::installThunarAction(contextFor("/usr/bin/kestra")));
    EXPECT_TRUE(fm::installThunarAction(contextFor("/opt/tonvale/kestra")));  // moved

    EXPECT_TRUE(fm::removeThunarAction(fm::entryFoldersFromEnvironment()));
    EXPECT_FALSE(std::filesystem::exists(user.path(thunarFile))) << "system copy: " << systemCopy;
  }
}

// A file kept elsewhere and linked stays linked: the file behind the link
// gets the action and gives it back.
TEST(ThunarActionsFile, ALinkIsWrittenThrough) {
  const UserHome user;
  const std::string kept = user.path("dotfiles/uca.xml");
  UserHome::write(kept, userFiles[3].text);
  std::filesystem::create_directories(user.path(".config/Thunar"));
  std::filesystem::create_symlink(kept, user.path(thunarFile));

  EXPECT_TRUE(fm::installThunarAction(contextFor("/usr/bin/kestra")));
  EXPECT_TRUE(std::filesystem::is_symlink(user.path(thunarFile)));
  EXPECT_NE(UserHome::read(kept).find(fm::thunarUniqueId), std::string::npos);

  EXPECT_TRUE(fm::removeThunarAction(fm::entryFoldersFromEnvironment()));
  EXPECT_TRUE(std::filesystem::is_symlink(user.path(thunarFile)));
  EXPECT_EQ(UserHome::read(kept), userFiles[3].text);
}

// Left as they are, and said so: a link to nothing, and a file its owner
// made read-only (even for root, who could write it).
TEST(ThunarActionsFile, ALinkToNothingAndAReadOnlyFileAreLeftAlone) {
  {
    const UserHome user;
    std::filesystem::create_directories(user.path(".config/Thunar"));
    std::filesystem::create_symlink(user.path("gone/uca.xml"), user.path(thunarFile));
    const std::string failure =
        failureOf([&] { (void)fm::installThunarAction(contextFor("/usr/bin/kestra")); });
    EXPECT_NE(failure.find("is a link to a file that does not exist"), std::string::npos)
        << failure;
    EXPECT_TRUE(std::filesystem::is_symlink(user.path(thunarFile)));
    EXPECT_FALSE(std::filesystem::exists(user.path("gone")));
  }
  const UserHome user;
  const std::string path = user.path(thunarFile);
  UserHome::write(path, userFiles[3].text);
  (void)fm::installThunarAction(contextFor("/usr/bin/kestra"));
  const std::string installed = UserHome::read(path);
  std::filesystem::permissions(path, std::filesystem::perms(0444));

  for (const auto& run : {std::function<void()>([&] {
                            (void)fm::installThunarAction(contextFor("/opt/tonvale/kestra"));
                          }),
                          std::function<void()>([&] {
                            (void)fm::removeThunarAction(fm::entryFoldersFromEnvironment());
                          })}) {
    const std::string failure = failureOf(run);
    EXPECT_NE(failure.find("is read-only, so it was left as it is"), std::string::npos) << failure;
    EXPECT_EQ(UserHome::read(path), installed);
    EXPECT_EQ(modeOf(path), 0444U);
  }
}

}  // namespace
}  // namespace tonvale::testing
