/*
 * Sets up the stock-adjustment filter and turns its choices into the options of one
 * TListaAjusteEstoque. The constructor fixes which groups are shown and adds the values box, which
 * cbComValor() later finds by name. PreparaRelatorio() gathers the period, stock and product, asks
 * cbComValor() and devolucaoSaidas() for the rest, and hands everything to the report. A bad
 * product code is refused before the report is touched.
 */
#include "inventory/TFiltroDataAjuste.h"

#include "inventory/TListaAjusteEstoque.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Field.h"

TFiltroDataAjuste::TFiltroDataAjuste(TDados &dados, QObject *parent) : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    Caption = QStringLiteral("Filtro Ajuste de Estoque");
    // The period list reads "Hoje" from the start over the opening dates, as its users know it;
    // a preset applies only once one is picked.
    w_Intervalo = 0;
    GrupoVisivel = true;
    CheckBox4 = true;
    GrupoUnidadeEstoqueVisivel = true;
    w_TodosEstoquesVisivel = false;
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    w_ResumoVisivel = false;
    // cbComValor() looks this box up by the same name and dereferences the result unchecked, so
    // the two names must change together.
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("cbComValor"),
                  QStringLiteral("Exibir Relatório com Valores ?"));
}

TFiltroDataAjuste::TFiltroDataAjuste(QObject *parent) : TFiltroDataAjuste(*ContextoSistema::atual().dados, parent) {}

TFiltroDataAjuste::~TFiltroDataAjuste() = default;

bool TFiltroDataAjuste::cbComValor() const
{
    return caixa(QStringLiteral("cbComValor"))->marcado;
}

bool TFiltroDataAjuste::devolucaoSaidas()
{
    const auto digitos = [](const QString &texto) {
        QString r;
        for (QChar c : texto)
            if (c.isDigit())
                r += c;
        return r;
    };
    // Entries without digits are dropped; a blank one would otherwise match a company whose CNPJ
    // is blank. With no entry left the answer is false and the company table is not opened.
    QStringList cnpjs;
    if (const IniFile *ini = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr)
        for (const QString &c : ini->readString(QStringLiteral("main"), QStringLiteral("cnpjdevolucaosaidas")).split(u','))
            if (const QString d = digitos(c); !d.isEmpty())
                cnpjs << d;
    if (cnpjs.isEmpty())
        return false;
    Dataset &empresa = dados().Empresas();
    if (!empresa.active())
        empresa.open();
    return cnpjs.contains(digitos(empresa.fieldByName("CNPJ").asString()));
}

Report *TFiltroDataAjuste::PreparaRelatorio(int, OpcoesSaida &)
{
    TListaAjusteEstoque::Opcoes o;
    o.estoque = w_Estoque.isValid() ? w_Estoque.toInt() : dados().w_NumFarmacia;
    o.data1 = w_Data1;
    o.data2 = w_Data2;
    if (!CheckBox4 && !w_Codigo.trimmed().isEmpty()) {
        bool ok = false;
        const int codigo = w_Codigo.trimmed().toInt(&ok);
        if (!ok) {
            // The focus request must go out before recusa(), which does not come back here; codigo
            // is 0 after a failed conversion and must not reach the report.
            emit focoPedido(QStringLiteral("w_Codigo"));
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Código de produto inválido: '%1' não é um número inteiro").arg(w_Codigo.trimmed()));
        }
        o.produto = codigo;
    }
    o.comValor = cbComValor();
    o.devolucaoSaidas = devolucaoSaidas();
    if (!m_relatorio)
        m_relatorio = std::make_unique<TListaAjusteEstoque>(dados().sgbd().TransZelva(), dados().sgbd().TransFatura(),
                                                            &dados());
    // Runs on every output, since the kept report would otherwise still hold the previous options.
    m_relatorio->Prepara(o);
    return m_relatorio.get();
}
