#pragma once

#include "data/Transaction.h"

// The central data module's commit-after-post rule for the datasets whose after-events do more
// than the data layer's setCommitAfterPost (read the row again, clear what the row left behind
// in other tables): what the post or delete wrote is committed at once, keeping cursors. A unit
// of work around the user's action (documento/UnidadeDeTrabalho.h) holds it, so that action
// still commits once, at its end.
inline void ConfirmaAposGravar(Transaction &tr)
{
    // Confirmação própria: the data module's commit-after-post rule, which screens on its datasets rely on.
    tr.commitRetaining();
}
