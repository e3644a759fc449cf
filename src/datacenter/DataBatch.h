#pragma once
// Groups the writes of one change that sets several record fields (a win, a purchase, a reward, a
// gift, a wipe): they reach the save store in one transaction, so a crash or a full disk never leaves
// half of the change stored. Batches nest; the outermost one commits.
//
//     {
//         DataBatch batch;
//         user.SetStarNumber(user.StarNumber() + 3);
//         user.SetMaxLv(user.MaxLv() + 1);
//     }  // both fields written together here
//
// The records in memory change at once, as without a batch; only the writes wait for the commit. A
// commit that fails keeps the writes pending in the store as a whole (see PrefsStore).

namespace quillo {

class DataBatch {
public:
    // Begins on the preference store of the current game context.
    DataBatch();
    // Commits unless Commit() ran.
    ~DataBatch();
    DataBatch(const DataBatch&) = delete;
    DataBatch& operator=(const DataBatch&) = delete;

    // Ends the batch now; whether its writes reached the file (true for a nested batch and for a store
    // in memory).
    bool Commit();

private:
    bool _open = true;
};

}  // namespace quillo
