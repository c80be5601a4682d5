#pragma once

#include "ui/LookupProvider.h"

#include <QHash>

#include <optional>
#include <vector>

// A lookup stand-in for window tests: installs itself for its lifetime, answers every lookup
// with `escolha` and keeps what was asked; describes the codes of `descricoes` (by the key's
// text) and no other.
class ConsultaFixa : public LookupProvider {
public:
    ConsultaFixa() { LookupProvider::setCurrent(this); }
    ~ConsultaFixa() override { LookupProvider::setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        pedidos.push_back(r);
        return escolha;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &key) override
    {
        const auto it = descricoes.constFind(key.toString());
        return it == descricoes.constEnd() ? std::nullopt : std::optional<QVariantMap>(*it);
    }

    std::optional<QVariant> escolha;
    QHash<QString, QVariantMap> descricoes;
    std::vector<LookupRequest> pedidos;
};
