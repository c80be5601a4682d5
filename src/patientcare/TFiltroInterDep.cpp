/*
 * Keeps the choices of an admissions filter and turns them into one of three reports. cria sets up
 * the option boxes, the convenio range and the ward list, and CaixaClick adjusts related boxes as
 * one is clicked. LancaClick calls PreparaRelatorio, which gathers the choices into a Selecao and
 * lets the boxes pick the report. Each prepare method then replaces single lines of the report's
 * SQL by index, so those index constants must keep matching the report's statements. The reports
 * are made on demand and reused.
 */
#include "patientcare/TFiltroInterDep.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/TListaPacDepIntSUS.h"
#include "patientcare/TListaPacInt.h"
#include "patientcare/TListaPacIntQtde.h"

namespace {

const QString Grupo = QStringLiteral("w_Opcoes");

} // namespace

// The positions match the values of w_TipoLeito that preparaQuantitativo uses to pick its WHERE
// line, so the entries cannot be reordered on their own.
const QStringList TFiltroInterDep::TiposLeito{QStringLiteral("Ambos"), QStringLiteral("Internamento"),
                                              QStringLiteral("Emergência")};
// Position 1 is the value of ComboBox1 that sorts by ward name; any other value sorts by ward
// code.
const QStringList TFiltroInterDep::Ordens{QStringLiteral("Por Código de Ala"), QStringLiteral("Por Nome de Ala")};

TFiltroInterDep::TFiltroInterDep(TDados &dados, TTabFiltro *tabFiltro, QObject *parent)
    : FiltroRelatorio(dados, nullptr, nullptr, parent), m_tab(tabFiltro)
{
    setTabFiltro(tabFiltro);
    cria();
}

TFiltroInterDep::TFiltroInterDep(QObject *parent) : FiltroRelatorio(parent), m_tab(ContextoSistema::atual().tabFiltro)
{
    cria();
}

TFiltroInterDep::~TFiltroInterDep() = default;

void TFiltroInterDep::cria()
{
    Caption = QStringLiteral("Seleção de Internamentos");
    w_DatasVisivel = false;
    w_OutrasVisivel = false;
    // Has to be set before w_Hora1 is filled further down, which already calls it.
    Agora = [] { return QTime::currentTime(); };
    adicionaCaixa(Grupo, QStringLiteral("cbGrupoALA"), QStringLiteral("Agrupar Ala"));
    adicionaCaixa(Grupo, QStringLiteral("cbGrupoConvenio"), QStringLiteral("Agrupar Convênio"));
    adicionaCaixa(Grupo, QStringLiteral("Qtde"), QStringLiteral("Quantitativo"));
    adicionaCaixa(Grupo, QStringLiteral("CheckBox5"), QStringLiteral("Imprimir Sumário"), true);
    adicionaCaixa(Grupo, QStringLiteral("cbDiagnostico"), QStringLiteral("Diagnóstico"), true);
    adicionaCaixa(Grupo, QStringLiteral("CheckBox1"), QStringLiteral("Imprimir Linhas"), true);
    adicionaCaixa(Grupo, QStringLiteral("CheckBox6"), QStringLiteral("Somente as Vencidas"));
    adicionaCaixa(Grupo, QStringLiteral("CheckBox2"), QStringLiteral("Transf de Leitos"));
    adicionaCaixa(Grupo, QStringLiteral("CheckBox3"), QStringLiteral("Listagem de Tratamentos Enviados"));
    adicionaCaixa(Grupo, QStringLiteral("ListagemResumidaSUS"), QStringLiteral("Listagem de Internamento Resumido"),
                  false, CensoInternacao::TipoEmpresa(&dados()) == u"3");

    xleitoemergencia.clear();
    LeParametroEmpresa(QStringLiteral("leitoemergencia"), xleitoemergencia);
    w_data1 = Hoje();
    w_Hora1 = Agora();
    FaixaFiltro &convenio = adicionaFaixa(FaixaFiltro::Tipo::Convenio);
    convenio.presetNaAtivacao = false;
    convenio.Abre();
    convenio.Preenche();

    // A ward whose ATIVO is null counts as active. Every ward starts ticked, so an untouched list
    // covers them all.
    Query alas(dados().sgbd().TransFatura());
    alas.setSql(QStringLiteral("SELECT A_ALA, A_NOME\nFROM ALAS\nWHERE (ATIVO='S') OR (ATIVO IS NULL)\nORDER BY A_ALA"));
    for (alas.open(); !alas.eof(); alas.next())
        clbTipo1.push_back({alas.value(0).toInt(), alas.value(1).toString(), true});
    alas.close();
}

void TFiltroInterDep::TodasAlasClick(bool marcado)
{
    TodasAlas = marcado;
    emit alterado();
}

void TFiltroInterDep::MarcaAla(int indice, bool marcada)
{
    // An index outside the list changes nothing, though alterado is still emitted.
    if (indice >= 0 && size_t(indice) < clbTipo1.size())
        clbTipo1[size_t(indice)].marcada = marcada;
    emit alterado();
}

void TFiltroInterDep::clbTipo1DblClick()
{
    for (ItemAla &a : clbTipo1)
        a.marcada = !a.marcada;
    emit alterado();
}

QString TFiltroInterDep::LinhaAlas() const
{
    // With TodasAlas the SQL line stays empty and sets no ward condition. The individual ticks are
    // kept and count again once TodasAlas is switched off.
    if (TodasAlas)
        return {};
    std::vector<CensoInternacao::AlaMarcada> alas;
    for (const ItemAla &a : clbTipo1)
        alas.push_back({a.ala, a.marcada});
    return CensoInternacao::FiltroAlas(alas);
}

bool TFiltroInterDep::permanenciaHabilitada() const
{
    return !marcada(QStringLiteral("Qtde"));
}

bool TFiltroInterDep::marcada(const QString &nome) const
{
    // A name that no box has counts as not ticked.
    const CaixaFiltro *c = caixa(nome);
    return c && c->marcado;
}

void TFiltroInterDep::CaixaClick(const QString &nome, bool marcado)
{
    // marca does not test the pointer, so it may only be given names that cria has added.
    const auto marca = [this](const char *n, bool m) { caixa(QLatin1String(n))->marcado = m; };
    const auto quantitativo = [this, &marca](bool m) {
        // The quantitative report uses none of these four boxes, so they are hidden with it.
        // CheckBox1 is cleared in both directions: leaving this mode brings the box back unticked,
        // and the lines must be chosen again.
        marca("Qtde", m);
        for (const char *n : {"cbDiagnostico", "CheckBox6", "CheckBox2", "CheckBox1"})
            caixa(QLatin1String(n))->visivel = !m;
        marca("CheckBox1", false);
    };
    if (CaixaFiltro *c = caixa(nome))
        c->marcado = marcado;
    if (nome == u"Qtde")
        quantitativo(marcado);
    else if (nome == u"CheckBox6" && marcado) {
        marca("CheckBox1", false);
        marca("cbDiagnostico", false);
    }
    // Read after the clicked box was updated, so it already reflects a click on
    // ListagemResumidaSUS itself.
    const bool resumida = marcada(QStringLiteral("ListagemResumidaSUS"));
    // The detail boxes are cleared when the summarised list is ticked, and again when CheckBox5 or
    // CheckBox3 is clicked while it is on. If Qtde was ticked, quantitativo(false) unticks it and
    // shows its four hidden boxes again.
    if ((nome == u"ListagemResumidaSUS" && marcado) || ((nome == u"CheckBox5" || nome == u"CheckBox3") && resumida)) {
        marca("cbDiagnostico", false);
        marca("CheckBox1", false);
        marca("CheckBox2", false);
        if (marcada(QStringLiteral("Qtde")))
            quantitativo(false);
    }
    emit alterado();
}

void TFiltroInterDep::FormActivate()
{
    FiltroRelatorio::FormActivate();
    // The hour follows the clock at each activation, replacing an hour set before; the date is not
    // touched here.
    w_Hora1 = Agora();
    emit alterado();
}

CensoInternacao::Selecao TFiltroInterDep::Selecao()
{
    CensoInternacao::Selecao s;
    s.hoje = Hoje();
    // An invalid date falls back to today.
    s.referencia = w_data1.isValid() ? w_data1 : s.hoje;
    s.hora = w_Hora1;
    const FaixaFiltro &convenio = *faixa(FaixaFiltro::Tipo::Convenio);
    s.convenio1 = InteiroFaixa(convenio, true);
    s.convenio2 = InteiroFaixa(convenio, false);
    // Surrounding blanks are accepted, so " 5 " gives 5, but an empty field is refused like any
    // other text that is not a whole number. The focus request goes out before recusa, because the
    // refusal ends the launch.
    const auto dias = [this](const QString &texto, const char *campo) {
        bool ok = false;
        const int valor = texto.trimmed().toInt(&ok);
        if (!ok) {
            emit focoPedido(QLatin1String(campo));
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Permanência inválida: '%1' não é um número inteiro de dias").arg(texto));
        }
        return valor;
    };
    s.permanencia1 = dias(w_permanencia1, "w_permanencia1");
    s.permanencia2 = dias(w_permanencia2, "w_permanencia2");
    return s;
}

void TFiltroInterDep::habilitaBotao(int Tag, bool sim)
{
    (Tag == TagTela ? m_telaHabilitado : m_impressoraHabilitado) = sim;
    emit alterado();
}

void TFiltroInterDep::LancaClick(int Tag)
{
    habilitaBotao(Tag, false);
    // Whatever stops the launch (a refused stay, a database error), the button comes back.
    struct Religa {
        TFiltroInterDep &f;
        int tag;
        ~Religa() { f.habilitaBotao(tag, true); }
    } religa{*this, Tag};
    OpcoesSaida opcoes;
    Report *relatorio = PreparaRelatorio(Tag, opcoes);
    if (!relatorio)
        return;
    // The summarised list goes to the screen whichever button launched it.
    Saida(*relatorio, relatorio == m_resumida.get() ? TagTela : Tag, opcoes);
}

Report *TFiltroInterDep::PreparaRelatorio(int, OpcoesSaida &)
{
    // Comes first so that a refused stay stops the launch before any report's SQL is changed.
    const CensoInternacao::Selecao s = Selecao();
    // The order of the tests matters: with both boxes ticked, which happens when Qtde is clicked
    // second, the summarised list wins.
    if (marcada(QStringLiteral("ListagemResumidaSUS")))
        m_ultimo = preparaResumida(s);
    else if (marcada(QStringLiteral("Qtde")))
        m_ultimo = preparaQuantitativo(s);
    else
        m_ultimo = preparaLista(s);
    return m_ultimo;
}

TListaPacInt &TFiltroInterDep::ListaPacInt()
{
    // The same instance serves each launch and keeps its SQL edits, so preparaLista has to rewrite
    // every line that depends on a choice.
    if (!m_lista)
        m_lista = std::make_unique<TListaPacInt>(dados().sgbd().TransFatura(), &dados());
    return *m_lista;
}

TListaPacDepIntSUS &TFiltroInterDep::ListaPacDepIntSUS()
{
    if (!m_resumida)
        m_resumida = std::make_unique<TListaPacDepIntSUS>(dados().sgbd().TransFatura(), &dados());
    return *m_resumida;
}

TListaPacIntQtde &TFiltroInterDep::ListaPacIntQtde()
{
    if (!m_quantitativo)
        m_quantitativo = std::make_unique<TListaPacIntQtde>(dados().sgbd().TransFatura(), &dados());
    return *m_quantitativo;
}

Report *TFiltroInterDep::preparaResumida(const CensoInternacao::Selecao &s)
{
    TListaPacDepIntSUS &r = ListaPacDepIntSUS();
    r.PacIntDepend.close();
    // A reference, not a copy: the assignments below change the report's own statement, which is
    // why the query is closed beforehand.
    QStringList &sql = r.PacIntDepend.selectSql();
    if (xleitoemergencia == u"S")
        sql[TListaPacDepIntSUS::LinhaProcedimento] = CensoInternacao::LinhaProcedimento(
            QStringLiteral("OcupLeito4"), s.referencia, s.hoje, QStringLiteral("OcupLeito2021"));
    else
        sql[TListaPacDepIntSUS::LinhaProcedimento] =
            CensoInternacao::LinhaProcedimento(QStringLiteral("OcupLeito2021"), s.referencia, s.hoje);
    sql[TListaPacDepIntSUS::LinhaOrdem] = ComboBox1 == 1
                                              ? QStringLiteral("ORDER BY Alas.A_NOME, OcupLeito2021.LEITO")
                                              : QStringLiteral("ORDER BY OcupLeito2021.A_ALA, OcupLeito2021.LEITO");
    sql[TListaPacDepIntSUS::LinhaAlas] = LinhaAlas();
    r.selecao = s;
    return &r;
}

Report *TFiltroInterDep::preparaQuantitativo(const CensoInternacao::Selecao &s)
{
    TListaPacIntQtde &r = ListaPacIntQtde();
    r.ExibirLeitoReservado = LeParametroEmpresa(QStringLiteral("ExibirLeitoReservado")) == u"S";
    r.PacientesInt.close();
    r.ListaConvenios.close();
    r.LeitosAtivos.close();
    // Patients and convenios get the same ward line so that both cover the same wards.
    // LeitosAtivos is narrowed only by the bed type below.
    r.PacientesInt.selectSql()[TListaPacIntQtde::LinhaAlasPacientes] = LinhaAlas();
    r.ListaConvenios.selectSql()[TListaPacIntQtde::LinhaAlasConvenios] = LinhaAlas();
    // A ward with a null TIPO belongs to the second choice, together with those whose TIPO is not
    // 'S'; the explicit null test is needed because a comparison with null is not true in SQL.
    static const QString tipos[] = {
        QStringLiteral("WHERE (LEITOS.A_ATIVO='S') AND (LEITOS.CONTAR='S' )"),
        QStringLiteral("WHERE (LEITOS.A_ATIVO='S') AND (LEITOS.CONTAR='S') AND ((ALAS.TIPO IS NULL) OR ALAS.TIPO<>'S')"),
        QStringLiteral("WHERE (LEITOS.A_ATIVO='S') AND (LEITOS.CONTAR='S') AND (ALAS.TIPO='S')")};
    // The clamp keeps the index inside the table: -1 is read as 0 and 5 as 2.
    r.LeitosAtivos.selectSql()[TListaPacIntQtde::LinhaTipoLeito] = tipos[std::clamp(w_TipoLeito, 0, 2)];
    r.selecao = s;
    r.ImprimeSumario(marcada(QStringLiteral("CheckBox5")));
    return &r;
}

Report *TFiltroInterDep::preparaLista(const CensoInternacao::Selecao &s)
{
    TListaPacInt &r = ListaPacInt();
    const bool porConvenio = marcada(QStringLiteral("cbGrupoConvenio"));
    r.AgrupaConvenio(porConvenio);
    r.PacIntDepend.close();
    r.PacIntDepend.selectSql()[TListaPacInt::LinhaAlas] = LinhaAlas();
    // LinhaAlas indexes both statements, so the ward condition has to sit on the same line in
    // each.
    r.ResumoQtdeLeito.selectSql()[TListaPacInt::LinhaAlas] = LinhaAlas();
    // The options are passed on whether ticked or not, since the reused report would otherwise
    // keep those of the previous launch.
    r.MostraDiagnostico(marcada(QStringLiteral("cbDiagnostico")));
    r.ImprimeLinhas(marcada(QStringLiteral("CheckBox1")));
    r.ImprimeTratamentos(marcada(QStringLiteral("CheckBox3")));
    r.SoVencidas = marcada(QStringLiteral("CheckBox6")) ? QStringLiteral("S") : QString();
    // Grouping needs the rows of one convenio next to each other within a ward, so its key goes
    // between ward and bed. With ComboBox1 at 1 this gives "ORDER BY Alas.A_NOME,
    // convenio.convenio, OcupLeito2021.LEITO".
    const QString convenio = porConvenio ? QStringLiteral("convenio.convenio, ") : QString();
    r.PacIntDepend.selectSql()[TListaPacInt::LinhaOrdem] =
        ComboBox1 == 1 ? QStringLiteral("ORDER BY Alas.A_NOME, ") + convenio + QStringLiteral("OcupLeito2021.LEITO")
                       : QStringLiteral("ORDER BY OcupLeito2021.A_ALA, ") + convenio + QStringLiteral("OcupLeito2021.LEITO");
    r.PacIntDepend.selectSql()[TListaPacInt::LinhaProcedimento] = CensoInternacao::LinhaProcedimento(
        QStringLiteral("OcupLeito2021"), s.referencia, s.hoje, QStringLiteral("OcupLeito2021"));
    r.ImprimeTransferencias(marcada(QStringLiteral("CheckBox2")));
    r.NovaPaginaPorAla(marcada(QStringLiteral("cbGrupoALA")));
    r.selecao = s;
    return &r;
}
