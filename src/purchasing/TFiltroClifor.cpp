/*
 * Turns the ticked supplier groups and the chosen partner type into one SQL WHERE line and hands
 * it to the supplier list report. The groups are read once, at construction, into `CheckListBox2`;
 * the click handlers change the ticks and announce it with `alterado`. On output
 * PreparaRelatorio() closes the report's dataset, asks LinhaFiltro() for the line and writes it at
 * a fixed position of the report's select.
 */
#include "purchasing/TFiltroClifor.h"

#include "purchasing/TListaFornecedor2.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"

const QStringList TFiltroClifor::Tipos{QStringLiteral("Cliente"), QStringLiteral("Fornecedor")};

TFiltroClifor::TFiltroClifor(TDados &dados, QObject *parent) : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    Caption = QStringLiteral("Filtro de Fornecedor");
    w_DatasVisivel = false;
    leGrupos();
}

TFiltroClifor::TFiltroClifor(QObject *parent) : TFiltroClifor(*ContextoSistema::atual().dados, parent) {}

TFiltroClifor::~TFiltroClifor() = default;

void TFiltroClifor::leGrupos()
{
    CheckListBox2.clear();
    Dataset &grupos = dados().GrupoFornec();
    if (!grupos.active())
        grupos.open();
    // The code goes first with four digits because LinhaFiltro() reads it back from the first four
    // characters: 3 becomes "0003-MEDICAMENTOS", and left(4) gives 3 again. Another width here
    // needs the same change there.
    for (grupos.first(); !grupos.eof(); grupos.next())
        CheckListBox2.push_back(
            {NumeroComZeros(grupos.fieldByName("INDICE").asInteger(), 4) + u'-'
                 + grupos.fieldByName("DESCRICAO").asString(),
             true});
    // The dataset is shared, so it is left on its first row instead of past the end.
    grupos.first();
}

void TFiltroClifor::FormShow()
{
    Dataset &grupos = dados().GrupoFornec();
    if (!grupos.active())
        grupos.open();
}

void TFiltroClifor::CheckBox1Click(bool marcado)
{
    CheckBox1 = marcado;
    if (marcado)
        for (Grupo &g : CheckListBox2)
            g.marcado = true;
    emit alterado();
}

void TFiltroClifor::CheckListBox2DblClick()
{
    for (Grupo &g : CheckListBox2)
        g.marcado = !g.marcado;
    emit alterado();
}

QString TFiltroClifor::LinhaFiltro() const
{
    QString linha = QStringLiteral("WHERE ATIVO='S'");
    if (!CheckBox1) {
        // The first ticked group opens the outer parenthesis and the later ones add OR; it is
        // closed after the loop. Groups 3 and 7 give " AND ((GRUPOFORNEC=3) OR (GRUPOFORNEC=7)) ".
        QString condicao;
        for (const Grupo &g : CheckListBox2) {
            if (!g.marcado)
                continue;
            const int codigo = g.item.left(4).toInt();
            condicao += (condicao.isEmpty() ? QStringLiteral(" AND ((GRUPOFORNEC=") : QStringLiteral(" OR (GRUPOFORNEC="))
                        + QString::number(codigo) + u')';
        }
        if (condicao.isEmpty())
            return {};
        linha += condicao + QStringLiteral(") ");
    }
    // The type comes from the combo's own two items; anything else matches no partner, as an
    // empty choice does.
    if (CheckBox3)
        linha += QStringLiteral(" AND TIPO='") + (Tipos.contains(cbTipo) ? cbTipo : QString()) + u'\'';
    return linha;
}

Report *TFiltroClifor::PreparaRelatorio(int, OpcoesSaida &)
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TListaFornecedor2>(dados().sgbd().TransZelva(), &dados());
    m_relatorio->Fornec.close();
    const QString linha = LinhaFiltro();
    // Without a group the condition would be left open; the user is told instead.
    if (linha.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Selecione ao menos um grupo de fornecedores ou marque \"Todos\"."));
        return nullptr;
    }
    m_relatorio->Fornec.selectSql()[TListaFornecedor2::LinhaFiltro] = linha;
    return m_relatorio.get();
}
