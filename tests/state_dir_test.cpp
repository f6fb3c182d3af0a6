/*
 * Checks which folder openStateDir chooses from XDG_STATE_HOME and HOME, and what it reports when
 * it cannot make one. The environment belongs to the whole process, so each test changes it
 * through ScopedVariable, which restores it on leaving the scope. Real folders are made under a
 * fresh scratch folder, and success shows as an empty failure text, failure as an empty path.
 */
#include "ui/state_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace abaquin {
namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        // An empty optional means the variable was unset before, which differs from set to an
        // empty text.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::string scratchFolder() {
    // mkdtemp replaces the six X's in place, so this must be a writable array.
    char pattern[] = "/tmp/abaquin-state-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    return made == nullptr ? std::string() : std::string(made);
}

mode_t modeOf(const std::string& path) {
    struct stat found {};
    EXPECT_EQ(stat(path.c_str(), &found), 0) << path;
    return found.st_mode & 0777;
}

TEST(StateDir, FollowsTheXdgVariableAndMakesAPrivateFolder) {
    const std::string scratch = scratchFolder();
    const ScopedVariable state("XDG_STATE_HOME", (scratch + "/deeper/state/").c_str());
    const StateDir dir = openStateDir();
    EXPECT_EQ(dir.failure, "");
    EXPECT_EQ(dir.path, scratch + "/deeper/state/abaquin");
    EXPECT_EQ(modeOf(dir.path), 0700u);
    // The missing parent folders must be private too.
    EXPECT_EQ(modeOf(scratch + "/deeper"), 0700u);
}

TEST(StateDir, FallsBackToHomeWhenTheVariableIsUnsetOrRelative) {
    const std::string scratch = scratchFolder();
    const ScopedVariable home("HOME", scratch.c_str());
    // The cast gives both list elements the same type, which the loop needs to deduce one.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/state"}) {
        const ScopedVariable state("XDG_STATE_HOME", value);
        const StateDir dir = openStateDir();
        EXPECT_EQ(dir.failure, "");
        EXPECT_EQ(dir.path, scratch + "/.local/state/abaquin");
    }
}

TEST(StateDir, SaysInFrenchWhyTheFolderCannotBeMade) {
    const std::string scratch = scratchFolder();
    // A file where the folder should be.
    const std::string blocked = scratch + "/file";
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    const ScopedVariable state("XDG_STATE_HOME", blocked.c_str());
    const StateDir dir = openStateDir();
    EXPECT_EQ(dir.path, "");
    EXPECT_EQ(dir.failure, blocked + "/abaquin : un élément du chemin n'est pas un dossier");

    // This saves the blocked path and, being destroyed before the earlier guard, puts it back
    // first; the earlier one then restores the original value.
    const ScopedVariable noState("XDG_STATE_HOME", nullptr);
    const ScopedVariable noHome("HOME", nullptr);
    EXPECT_EQ(openStateDir().failure, "le dossier personnel est inconnu (HOME n'est pas défini)");
}

}  // namespace
}  // namespace abaquin
