/*
 * Hands the shared filter a single report object, loaded with the chosen period before each
 * output.
 */
#include "purchasing/TFiltroMotivoCompra.h"

#include "purchasing/TEstMotivoCompra.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"

TFiltroMotivoCompra::TFiltroMotivoCompra(TDados &dados, QObject *parent)
    : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    Caption = QStringLiteral("Estatistica por Motivo de Compras");
}

TFiltroMotivoCompra::TFiltroMotivoCompra(QObject *parent)
    : TFiltroMotivoCompra(*ContextoSistema::atual().dados, parent)
{
}

// Defined here, where TEstMotivoCompra is a complete type, as unique_ptr needs to delete it.
TFiltroMotivoCompra::~TFiltroMotivoCompra() = default;

Report *TFiltroMotivoCompra::PreparaRelatorio(int, OpcoesSaida &)
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TEstMotivoCompra>(dados().sgbd().TransZelva(), &dados());
    // Set on every call; otherwise the kept report would repeat the previous period.
    m_relatorio->Periodo(w_Data1, w_Data2);
    return m_relatorio.get();
}
