#pragma once
// What the stores have to tell the player about their files: progress that came back from a backup,
// and writes that are failing (a full disk, a folder that cannot be written). The menu shows it in one
// line; the log has the details. One per persistence module, so each app (and each test) starts clean.
#include <string>
#include <vector>

namespace engine {

class PersistNotices {
public:
    // A file was damaged or missing and was restored (or started fresh); what says which.
    void Restored(std::string what) {
        for (const std::string& r : restored_)
            if (r == what) return;
        restored_.push_back(std::move(what));
    }
    // A write did not reach the disk; the data stays in memory and is tried again.
    void SaveFailing(std::string why) { saveProblem_ = std::move(why); }
    // Every pending write has reached the disk again.
    void SaveWorking() { saveProblem_.clear(); }

    bool saveFailing() const { return !saveProblem_.empty(); }
    const std::string& saveProblem() const { return saveProblem_; }
    const std::vector<std::string>& restored() const { return restored_; }

    // The one line the menu shows, or empty when all is well. A failing save matters more than an old
    // restore, so it wins.
    std::string Line() const {
        if (saveFailing())
            return "Progress could not be saved (" + saveProblem_ + "); the game keeps trying";
        if (restored_.empty()) return {};
        std::string line = "Progress restored from a backup: ";
        for (size_t i = 0; i < restored_.size(); ++i) line += (i ? ", " : "") + restored_[i];
        return line;
    }

private:
    std::vector<std::string> restored_;
    std::string saveProblem_;
};

}  // namespace engine
