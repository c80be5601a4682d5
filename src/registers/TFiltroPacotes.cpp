/*
 * Holds the choices for two kit reports, turns them into an OpcoesPacotes and prepares the report
 * that w_Tipo selects. The plan code is kept as text in w_Convenio; typing, list and picker all
 * store it there, move the shared plan dataset to it and emit alterado. The list of plans is read
 * once, at construction.
 */
#include "registers/TFiltroPacotes.h"

#include "registers/TListaKits.h"
#include "registers/TRelPacoteGeral.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "ui/ValorDigitado.h"

namespace {

Decimal percentual(const QString &texto)
{
    return ValorDigitado::numeroOuRecusa(texto);
}

} // namespace

// The text itself, not its position, goes into the options as the group, so rewording an entry
// changes the value the reports receive.
const QStringList TFiltroPacotes::Grupos{
    QStringLiteral("Todos"),         QStringLiteral("Eletivo"),         QStringLiteral("Laboratório"),
    QStringLiteral("Oftalmologia"),  QStringLiteral("Cirurgia"),        QStringLiteral("Emergência"),
    QStringLiteral("Internamento"),  QStringLiteral("Ortopedia"),       QStringLiteral("Soluções"),
    QStringLiteral("U.T.I."),        QStringLiteral("Prescrição"),      QStringLiteral("Ginecologia"),
    QStringLiteral("Anestesia"),     QStringLiteral("Medicação"),       QStringLiteral("Med. não Padrão"),
    QStringLiteral("Kit Acesso Ven."), QStringLiteral("Selecionáveis"), QStringLiteral("U.C.I.")};

TFiltroPacotes::TFiltroPacotes(TDados &dados, QObject *parent) : FiltroRelatorio(dados, nullptr, nullptr, parent)
{
    Caption = QStringLiteral("Filtro de Pacotes");
    w_DatasVisivel = false;
    leConvenios();
    if (!m_itensConvenio.empty())
        ConvenioEscolhido(0);
}

TFiltroPacotes::TFiltroPacotes(QObject *parent) : TFiltroPacotes(*ContextoSistema::atual().dados, parent) {}

TFiltroPacotes::~TFiltroPacotes() = default;

void TFiltroPacotes::leConvenios()
{
    m_itensConvenio.clear();
    Dataset &plano = dados().Convenio();
    if (!plano.active())
        plano.open();
    for (plano.first(); !plano.eof(); plano.next())
        m_itensConvenio.push_back({plano.fieldByName("CONVENIO").value(),
                                   plano.fieldByName("A_NOME").asString()});
    // The dataset belongs to TDados and the loop has run it to its end, so it is put back on a
    // row.
    plano.first();
}

int TFiltroPacotes::indiceConvenio() const
{
    // Keys are compared as text, so a number 7 from the database equals a "7". The result -1 means
    // no listed plan has the code.
    const QVariant chave = FaixaFiltro::chaveDoTexto(w_Convenio);
    for (size_t i = 0; i < m_itensConvenio.size(); ++i)
        if (m_itensConvenio[i].chave.toString() == chave.toString())
            return int(i);
    return -1;
}

void TFiltroPacotes::posicionaConvenio()
{
    // " 12 " moves the dataset to plan 12; an empty text or "12a" leaves it where it was.
    bool ok = false;
    const int codigo = w_Convenio.trimmed().toInt(&ok);
    if (ok)
        dados().Convenio().locate(QStringLiteral("CONVENIO"), codigo);
}

void TFiltroPacotes::w_ConvenioExit(const QString &texto)
{
    w_Convenio = texto.trimmed();
    posicionaConvenio();
    emit alterado();
}

void TFiltroPacotes::ConvenioEscolhido(int indice)
{
    if (indice < 0 || indice >= int(m_itensConvenio.size()))
        return;
    w_Convenio = m_itensConvenio[size_t(indice)].chave.toString();
    posicionaConvenio();
    emit alterado();
}

void TFiltroPacotes::ConvenioDaConsulta(int codigo)
{
    w_ConvenioExit(QString::number(codigo));
}

void TFiltroPacotes::TodosConveniosClick(bool marcado)
{
    TodosConvenios = marcado;
    emit alterado();
}

OpcoesPacotes TFiltroPacotes::Opcoes() const
{
    OpcoesPacotes o;
    o.todosPacotes = ListarTodosPacotes;
    // A code is read only when it will be used, so a bad text in a box that does not apply raises
    // no error. The same holds for the plan below and for the percentages, which only kind "1"
    // takes.
    if (w_Tipo == u"1" && !ListarTodosPacotes)
        o.pacote = FaixaFiltro::inteiro(w_Pacote);
    o.grupo = Grupo;
    if (!TodosConvenios)
        o.convenio = FaixaFiltro::inteiro(w_Convenio);
    o.procedimentos = ListarProcedimentos;
    o.matMed = ListarMatMed;
    o.valor = ComValor;
    if (w_Tipo == u"1") {
        o.simpro = percentual(Simpro);
        o.brasindice = percentual(Brasindice);
    }
    return o;
}

Report *TFiltroPacotes::PreparaRelatorio(int, OpcoesSaida &)
{
    OpcoesPacotes o = Opcoes();
    // The plan dataset is shared and may have moved since the choice, so it is set again before
    // the report is prepared.
    if (o.convenio)
        posicionaConvenio();
    if (w_Tipo == u"1") {
        if (!m_geral)
            m_geral = std::make_unique<TRelPacoteGeral>(dados());
        m_geral->Prepara(o);
        // The filter keeps ownership; the caller must not delete the report.
        return m_geral.get();
    }
    o.codigoBarras = Prompter::current().confirm(QStringLiteral("Deseja exibir Kit com Código de Barra?"));
    if (!m_lista)
        m_lista = std::make_unique<TListaKits>(dados());
    m_lista->Prepara(o);
    return m_lista.get();
}
