/*
 * Builds the window over a TFiltroClasse1 and keeps the two in step. The option groups write the
 * chosen index straight into the filter's fields, and atualizaProprios carries the fields back to
 * the buttons, captions and visibility. The choices themselves live in the filter, which is held
 * by reference and must outlive the window.
 */
#include "stockreports/TFiltroClasse1Dialog.h"

#include "stockreports/TFiltroClasse1.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

TFiltroClasse1Dialog::TFiltroClasse1Dialog(TFiltroClasse1 &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // After the rename a lookup for "w_Outras" finds nothing; the group answers to "GroupBox1"
    // alone.
    if (auto *outras = findChild<QGroupBox *>(QStringLiteral("w_Outras"))) {
        outras->setObjectName(QStringLiteral("GroupBox1"));
        outras->setTitle(QStringLiteral("Seleção de Produtos"));
    }
    if (auto *todos = findChild<QCheckBox *>(QStringLiteral("w_TodosEstoques"))) {
        todos->setObjectName(QStringLiteral("w_todososestoques"));
        todos->setText(QStringLiteral("Todos os Estoques"));
    }
    // The button index is stored as it is, so the order of ItensTipoPro carries the meaning: 1 is
    // active only.
    m_tipoPro = adicionaOpcoes(QStringLiteral("w_TipoPro"), QStringLiteral("Tipo de Situação de Produtos"),
                               TFiltroClasse1::ItensTipoPro, [this](int i) { m_filtro.w_TipoPro = i; });
    m_tipodeSaida = adicionaOpcoes(QStringLiteral("w_TipodeSaida"), QStringLiteral(" Tipo de Saída "),
                                   TFiltroClasse1::ItensTipodeSaida, [this](int i) { m_filtro.w_TipodeSaida = i; });
    m_padronizados = adicionaOpcoes(QStringLiteral("X_Padronizados"), QStringLiteral(" Padronização "),
                                    TFiltroClasse1::ItensPadronizados, [this](int i) { m_filtro.X_Padronizados = i; });
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // Comes last, when the three groups exist, so that the filter's defaults show, such as exit
    // type 4 (SaidasNormais).
    atualiza();
}

void TFiltroClasse1Dialog::atualizaProprios()
{
    // Null until the constructor has built the groups; a refresh before that has no button to set.
    if (!m_tipoPro)
        return;
    // button() gives null for an index without a button, and the previous mark then stays.
    if (QAbstractButton *r = m_tipoPro->button(m_filtro.w_TipoPro))
        r->setChecked(true);
    if (QAbstractButton *r = m_padronizados->button(m_filtro.X_Padronizados))
        r->setChecked(true);
    if (QAbstractButton *r = m_tipodeSaida->button(m_filtro.w_TipodeSaida))
        r->setChecked(true);
    // The captions are rewritten on each refresh because the first one differs between the
    // reports.
    for (int i = 0; i < m_filtro.w_TipodeSaidaItens.size(); ++i)
        if (QAbstractButton *r = m_tipodeSaida->button(i))
            r->setText(m_filtro.w_TipodeSaidaItens.at(i));
    if (auto *g = findChild<QGroupBox *>(QStringLiteral("w_TipoPro")))
        g->setVisible(m_filtro.w_TipoProVisivel);
    if (auto *g = findChild<QGroupBox *>(QStringLiteral("w_TipodeSaida")))
        g->setVisible(m_filtro.w_TipodeSaidaVisivel);
    if (auto *estoque = findChild<QComboBox *>(QStringLiteral("w_Estoque")))
        estoque->setVisible(m_filtro.w_EstoqueVisivel);
}
