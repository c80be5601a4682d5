#pragma once

#include "ui/LookupProvider.h"

#include <optional>
#include <vector>

// A lookup stand-in for window tests: installs itself for its lifetime, answers every lookup
// with `escolha` and keeps what was asked; knows no code's description.
class ConsultaFixa : public LookupProvider {
public:
    ConsultaFixa() { LookupProvider::setCurrent(this); }
    ~ConsultaFixa() override { LookupProvider::setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        pedidos.push_back(r);
        return escolha;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return std::nullopt; }

    std::optional<QVariant> escolha;
    std::vector<LookupRequest> pedidos;
};
