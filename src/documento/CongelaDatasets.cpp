/*
 * Pairs each disableControls with an enableControls, swallowing what one throws so the remaining
 * datasets are still released.
 */
#include "documento/CongelaDatasets.h"

#include "data/Dataset.h"

CongelaDatasets::CongelaDatasets(const std::vector<Dataset *> &ds) : m_ds(ds)
{
    for (Dataset *d : m_ds)
        d->disableControls();
}

CongelaDatasets::~CongelaDatasets()
{
    for (Dataset *d : m_ds) {
        try {
            d->enableControls();
        } catch (...) {
        }
    }
}
