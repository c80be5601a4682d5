// Master-detail: a detail reads again whenever its master moves, and views are told of
// changes once controls are enabled again.

#include "data/Dataset.h"

#include <algorithm>

void Dataset::setMaster(Dataset *master)
{
    if (m_master)
        m_master->m_details.erase(std::remove(m_master->m_details.begin(), m_master->m_details.end(), this),
                                  m_master->m_details.end());
    m_master = master;
    if (master)
        master->m_details.push_back(this);
}

void Dataset::notifyDetails()
{
    if (m_disabled > 0) {
        // Only a detail open now has something to read again: one opened later, while the
        // controls are still off, reads the master as it is then.
        m_pendingNotify = m_pendingNotify || std::any_of(m_details.begin(), m_details.end(), [](const Dataset *d) {
            return d->active();
        });
        return;
    }
    for (Dataset *d : m_details)
        d->masterChanged();
}

void Dataset::masterChanged()
{
    if (!active())
        return;
    checkBrowseMode();
    disableControls();
    try {
        startReading(false);
        m_buf.clear();
        m_old.clear();
        m_modified = false;
        m_state = State::Browse;
        m_pendingNotify = true;
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    afterScroll(*this);
}

void Dataset::enableControls()
{
    if (m_disabled > 0)
        --m_disabled;
    if (m_disabled == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        emit reset();
        notifyDetails();
    } else if (m_disabled == 0) {
        emit reset();
    }
}
