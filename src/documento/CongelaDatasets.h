#pragma once

#include <initializer_list>
#include <vector>

class Dataset;

// Keeps the displays of a document's datasets still while a step reopens them, and lets them
// follow again when it goes, whatever the step threw.
//
//   CongelaDatasets congela({&PV1, &PV2, &PV3});
//   abre(numero);
class CongelaDatasets {
public:
    explicit CongelaDatasets(std::initializer_list<Dataset *> ds) : CongelaDatasets(std::vector<Dataset *>(ds)) {}
    explicit CongelaDatasets(const std::vector<Dataset *> &ds);
    ~CongelaDatasets();
    CongelaDatasets(const CongelaDatasets &) = delete;
    CongelaDatasets &operator=(const CongelaDatasets &) = delete;

private:
    std::vector<Dataset *> m_ds;
};
