/*
 * Feeds the bed occupation board: each page has its own read-only datasets, and the page shown
 * decides which of them are opened. Filters and options work by replacing single lines of the SQL
 * texts by index, so the line layout of those texts is part of the contract with the methods
 * below. Moving to another ward reopens its beds and rates, and a double click turns the current
 * row into an attendance code for the caller. filtroAlas has to set the ward restriction before
 * abrePacientes and contaPacientes use it.
 */
#include "patientcare/TOcupLeito.h"

#include "patientcare/TEtiqueta3.h"
#include "patientcare/TEtiquetaLeito.h"
#include "patientcare/TEtiquetaUTI.h"
#include "patientcare/TListaPacDepInt.h"
#include "patientcare/TMapaDesocupacao.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Transaction.h"

namespace {

// Line of the inpatient list that holds the ward restriction or the name filter.
constexpr int LinhaFiltro = 7;
// Line of the central account row's selection that names the attendance.
constexpr int LinhaWhereCPS1 = 4;

const char *const SqlLeitoPac =
    "SELECT FIRST 9\n"
    " P.A_NOME AS NOMEPACIENTE, P.NASC, P.SEXO, P.MAE, COALESCE(Oc.GRUPOSUS, '00') AS GRUPOSUS, Oc.PRINCIPAL,"
    " Oc.CODLEITO AS LEITO, L.A_NOME, L.ANDAR, Oc.CODIGOCPS, Oc.CODIGOPAC, Oc.CORONAVIRUS,"
    " Oc.CODCONVENIO, CV.A_NOME AS CONVENIO, CV.FROMCONVENIO, Oc.DATA AS A_DATAFAT, M.A_NOME AS MEDICO, Oc.A_TIPO,"
    " (SELECT MAX(AL.DATA) FROM ALTA AL WHERE AL.CODIGOCPS = Oc.CODIGOCPS) AS ALTAMEDICA, A.A_NOME AS NOMEALA,"
    " CAST(' ' AS CHAR(1)) AS FOTO\n"
    "FROM OcupLeito2020(:HOJE, 'S') Oc\n"
    "INNER JOIN LEITOS L ON (L.LEITO = Oc.CODLEITO)\n"
    "INNER JOIN ALAS A ON (A.A_ALA = L.A_GRUPO)\n"
    "INNER JOIN CONVENIO CV ON (CV.CONVENIO = Oc.CODCONVENIO) INNER JOIN MEDICOS M ON (M.A_MEDICOS = Oc.CodMedico)\n"
    "INNER JOIN PACIENTE P ON (P.CODIGOPAC = Oc.CODIGOPAC)\n"
    " \n"
    "ORDER BY P.A_NOME";

const char *const SqlLeitos =
    "SELECT LEITOS.LEITO, LEITOS.A_GRUPO, Oc.CORONAVIRUS, LEITOS.A_NOME, LEITOS.ESTADO, LEITOS.ANDAR, Oc.CODIGOCPS,"
    " Cps1.A_DATAFAT, Oc.CODIGOPAC, Cps1.CONVENIO, Convenio.A_NOME AS A_NOME1, LEITOS.CONTAR\n"
    "FROM LEITOS\n"
    "INNER JOIN OcupLeito2020(:HOJE, 'S') Oc ON (Oc.CODLEITO = LEITOS.LEITO)\n"
    "INNER JOIN CPS1 ON (Cps1.CODIGOCPS = Oc.CODIGOCPS)\n"
    "INNER JOIN CONVENIO Convenio ON (Cps1.CONVENIO = Convenio.CONVENIO)\n"
    "WHERE Leitos.A_GRUPO = :A_ALA AND Leitos.A_ATIVO = 'S' \n"
    "ORDER BY LEITOS.A_NOME";

const char *const SqlLeitos4 =
    "SELECT LEITOS.LEITO, LEITOS.A_GRUPO, Oc.CORONAVIRUS, LEITOS.A_NOME, LEITOS.ESTADO, LEITOS.ANDAR, Oc.CODIGOCPS,"
    " Cps1.A_DATAFAT, Oc.CODIGOPAC, Cps1.CONVENIO, Convenio.A_NOME AS A_NOME1, LEITOS.CONTAR, LEITOS.A_ATIVO,"
    " Oc.CODIGOCPS AS CODIGOINT\n"
    "FROM LEITOS\n"
    "INNER JOIN OcupLeito4(:HOJE, 'S') Oc ON (Oc.CODLEITO = LEITOS.LEITO)\n"
    "INNER JOIN CPS1 ON (Cps1.CODIGOCPS = Oc.CODIGOCPS)\n"
    "INNER JOIN CONVENIO Convenio ON (Cps1.CONVENIO = Convenio.CONVENIO)\n"
    "WHERE Leitos.A_GRUPO = :A_ALA\n"
    "ORDER BY LEITOS.A_NOME";

// The join lines of both bed lists: with "Só os Ocupados" the census rows only, without it
// every bed of the ward, the free ones without an attendance.
const char *const JuntaOcupados[] = {
    "INNER JOIN OcupLeito2020(:HOJE, 'S') Oc ON (Oc.CODLEITO = LEITOS.LEITO)",
    "INNER JOIN CPS1 ON (Cps1.CODIGOCPS = Oc.CODIGOCPS)",
    "INNER JOIN CONVENIO Convenio ON (Cps1.CONVENIO = Convenio.CONVENIO)",
};
// All three joins have to be outer. A free bed has no Oc row, so an inner join to CPS1 or Convenio
// would find nothing to match and drop the bed again. The WHERE of the lists tests LEITOS columns
// only and so leaves these rows in.
const char *const JuntaTodos[] = {
    "LEFT JOIN OcupLeito2020(:HOJE, 'S') Oc ON (Oc.CODLEITO = LEITOS.LEITO)",
    "LEFT JOIN CPS1 ON (Cps1.CODIGOCPS = Oc.CODIGOCPS)",
    "LEFT JOIN CONVENIO Convenio ON (Cps1.CONVENIO = Convenio.CONVENIO)",
};

const char *const SqlAlas =
    "SELECT DISTINCT ALAS.A_ALA, ALAS.A_NOME\n"
    "FROM ALAS\n"
    "INNER JOIN LEITOS ON (LEITOS.A_GRUPO = ALAS.A_ALA AND LEITOS.A_ATIVO = 'S')\n"
    "ORDER BY ALAS.A_NOME";

// The inner joins leave out a row whose patient or insurer is not found. HOJE is filled in by
// reabre.
const char *const SqlPreInternados =
    "SELECT Oc.CODLEITO, Oc.LEITO, Oc.CODIGOCPS, Oc.A_ALA, Oc.CODCONVENIO, CV.A_NOME AS CONVENIO, Oc.DATA,"
    " Oc.CODIGOPAC, P.A_NOME AS NOMEPAC\n"
    "FROM OCUPLEITOPREINTER(:HOJE) Oc\n"
    "INNER JOIN PACIENTE P ON (P.CODIGOPAC = Oc.CODIGOPAC)\n"
    "INNER JOIN CONVENIO CV ON (CV.CONVENIO = Oc.CODCONVENIO)\n"
    "ORDER BY Oc.CODLEITO";

// FIRST 1 keeps the subquery to a single value, since an attendance with several notes would make
// it fail; without a note PRESCRICAO is NULL. The FROM must remain the last line, as
// abreEmergencia replaces it.
const char *const SqlEmergencia =
    "SELECT E.ESTADO, E.DATA, E.HORA, E.CODIGOCPS, E.NOMEPACIENTE, E.NOMECONVENIO, E.PROFISSIONAL,"
    " E.NOMEPROFISSIONAL, E.CID10, E.CORONAVIRUS, E.TEMPERATURA, E.PAS, E.PAD, E.FC, E.FR, E.SO2,"
    " (SELECT FIRST 1 N.A_NOTAMED FROM NOTAMED N WHERE N.CODIGOCPS = E.CODIGOCPS) AS PRESCRICAO\n"
    "FROM PACIENTE_EMERGENCIA E";

// Covers yesterday and later: on the 10th, attendances dated from the 9th on. A comparison with
// NULL is not true in SQL, so the separate IS NULL test is what keeps attendances without an
// ESTADO.
const char *const SqlAmbulatorio =
    "SELECT C.ESTADO, C.A_DATAFAT, CAST(C.A_HORA AS TIME) AS A_HORA, C.CODIGOCPS, P.A_NOME AS NOMEPACIENTE,"
    " C.MEDRESP, M.A_NOME AS NOMEMEDICO, E.NOME AS ESPECIALIDADE\n"
    "FROM CPS1 C\n"
    "INNER JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC)\n"
    "INNER JOIN MEDICOS M ON (M.A_MEDICOS = C.MEDRESP)\n"
    "INNER JOIN ESPECIALIDADE E ON (E.CODESP = C.ESPECIALIDADE)\n"
    "WHERE C.CODIGOPLA = 1 AND C.A_DATAFAT >= CURRENT_DATE - 1 AND (C.ESTADO <> '4' OR C.ESTADO IS NULL)"
    " AND C.DATASAIDA IS NULL\n"
    "ORDER BY C.A_DATAFAT DESC, C.A_HORA DESC";

// Hospital rate: a hospital without countable beds shows 0 instead of failing on the division.
const char *const SqlTaxa =
    "SELECT O.LEITOS_OCUPADOS, B.LEITOS_ATIVOS,\n"
    " CASE WHEN B.LEITOS_ATIVOS = 0 THEN 0 ELSE 100.00 * O.LEITOS_OCUPADOS / B.LEITOS_ATIVOS END AS TAXA_OCUPACAO\n"
    "FROM (SELECT COUNT(DISTINCT CODIGOCPS) AS LEITOS_OCUPADOS FROM OcupLeito2020(CURRENT_DATE, 'S')) O,\n"
    " (SELECT COUNT(*) AS LEITOS_ATIVOS FROM LEITOS WHERE CONTAR <> 'N') B";

// A ward without countable beds is divided by 10000000 instead of 0, which makes the rate
// practically zero: 3 attendances give 0.00003. Otherwise 18 attendances over 24 beds give 75. A
// bed whose CONTAR is NULL is not counted, because the <> test is not true for it.
const char *const SqlTaxaAla =
    "SELECT O.LEITOS_OCUPADOS_ALA, B.LEITOS_ATIVOS_ALA,\n"
    " 100.00 * O.LEITOS_OCUPADOS_ALA / IIF(B.LEITOS_ATIVOS_ALA = 0, 10000000, B.LEITOS_ATIVOS_ALA) AS TAXA_OCUPACAO_ALA\n"
    "FROM (SELECT COUNT(DISTINCT CODIGOCPS) AS LEITOS_OCUPADOS_ALA FROM OcupLeito2020(CURRENT_DATE, 'S')"
    " WHERE A_ALA = :A_ALA) O,\n"
    " (SELECT COUNT(*) AS LEITOS_ATIVOS_ALA FROM LEITOS WHERE A_GRUPO = :A_ALA AND CONTAR <> 'N') B";

} // namespace

TOcupLeito::TOcupLeito(Transaction &fatura, Transaction *imagens, TDados *dados, QObject *parent)
    : QObject(parent), LeitoPac(fatura), Alas(fatura), Leitos(fatura), LeitosOcupLeito4(fatura), preinternados(fatura),
      PacientesEmergencia(fatura), PacientesAmbulatorio(fatura), TaxaOcupacao(fatura), Tx_Ocupacao_Ala(fatura),
      Inter2(fatura), m_fatura(fatura), m_imagens(imagens), m_dados(dados)
{
    // The order matters: montaListas gives the datasets their SQL, and titulos comes last because
    // it labels calculated columns only if they already exist.
    montaListas();
    montaInter2();
    instalaCalculos();
    titulos();
    Timer.setInterval(75);
    connect(&Timer, &QTimer::timeout, this, &TOcupLeito::TimerTick);

    exibirfoto = parametro("exibirfotoocupacaoleito") == u"S";
    altasparciais = parametro("AltasParciais");
    xMostrarSomenteLeitoAtivo = parametro("MostrarSomenteLeitoAtivo");
    xleitoemergencia = parametro("leitoemergencia");
    if (xMostrarSomenteLeitoAtivo == u"S" && xleitoemergencia == u"S")
        LeitosOcupLeito4.selectSql()[5] =
            QStringLiteral("WHERE Leitos.A_GRUPO = :A_ALA AND ((leitos.estado <> '4') or (leitos.estado is null))");
    // The rows of TIPO switch on the optional pages: code 1 Ambulatorio, 2 Emergencia and 9
    // PreInternados. Other codes change nothing here.
    Query tipos(m_fatura);
    tipos.setSql(QStringLiteral("SELECT TIPO FROM TIPO"));
    for (tipos.open(); !tipos.eof(); tipos.next()) {
        switch (tipos.value(0).toInt()) {
        case 1: m_visivel[Ambulatorio] = true; break;
        case 2: m_visivel[Emergencia] = true; break;
        case 9: m_visivel[PreInternados] = true; break;
        default: break;
        }
    }
    m_pagina = Internados;
}

TOcupLeito::~TOcupLeito() = default;

QString TOcupLeito::parametro(const char *nome) const
{
    // Trimmed so that a value padded with blanks still equals "S" in the comparisons.
    return LeParametroEmpresa(QString::fromLatin1(nome)).trimmed();
}

bool TOcupLeito::paginaVisivel(int pagina) const
{
    // The range test comes first, so a page number outside 0 to 6 gives false instead of reading
    // past the array.
    return pagina >= 0 && pagina < 7 && m_visivel[pagina];
}

void TOcupLeito::montaListas()
{
    const auto prepara = [](Dataset &d, const char *nome, const char *sql) {
        d.setObjectName(QString::fromLatin1(nome));
        d.setReadOnly(true);
        d.setSelectSql(QString::fromUtf8(sql));
    };
    prepara(LeitoPac, "LeitoPac", SqlLeitoPac);
    prepara(Alas, "Alas", SqlAlas);
    prepara(Leitos, "Leitos", SqlLeitos);
    prepara(LeitosOcupLeito4, "LeitosOcupLeito4", SqlLeitos4);
    prepara(preinternados, "preinternados", SqlPreInternados);
    prepara(PacientesEmergencia, "PacientesEmergencia", SqlEmergencia);
    prepara(PacientesAmbulatorio, "PacientesAmbulatorio", SqlAmbulatorio);
    prepara(TaxaOcupacao, "TaxaOcupacao", SqlTaxa);
    prepara(Tx_Ocupacao_Ala, "Tx_Ocupacao_Ala", SqlTaxaAla);
    m_filtro = LeitoPac.selectSql().at(LinhaFiltro);
    m_filtroAlas = m_filtro;
}

// The grids' column titles and widths (in characters).
void TOcupLeito::titulos()
{
    struct Coluna {
        Dataset *lista;
        const char *campo;
        const char *titulo;
        int largura;
        bool calculado;
    };
    // The last value of a row marks a field that the SELECT does not supply. Such a column is
    // labelled if present but not created here.
    const Coluna colunas[] = {
        {&LeitoPac, "FOTO", "Foto", 6, false},
        {&LeitoPac, "NOMEPACIENTE", "Paciente", 42, false},
        {&LeitoPac, "NOMEALA", "Unidade de Internação/Leito", 30, false},
        {&LeitoPac, "A_DATAFAT", "Internado", 13, false},
        {&LeitoPac, "MEDICO", "Profissional/Convênio", 36, false},
        {&LeitoPac, "PRESCRICAO", "Presc.", 6, true},
        {&LeitoPac, "EVOLUCAO", "Evol.", 6, true},
        {&LeitoPac, "EXAMES", "Exame", 6, true},
        {&LeitoPac, "CORONAVIRUS", "**", 5, false},
        {&LeitoPac, "SEPSE", "*", 5, true},
        {&Alas, "A_NOME", "Unidade", 30, false},
        {&preinternados, "DATA", "Data", 12, false},
        {&preinternados, "CODIGOCPS", "Cps", 8, false},
        {&preinternados, "CODIGOPAC", "Cod. Pac", 8, false},
        {&preinternados, "NOMEPAC", "Paciente", 40, false},
        {&preinternados, "CONVENIO", "Convênio", 30, false},
        {&preinternados, "LEITO", "Leito", 10, false},
        {&PacientesEmergencia, "ESTADO", "?", 4, false},
        {&PacientesEmergencia, "CORONAVIRUS", "**", 4, false},
        {&PacientesEmergencia, "PRESCRICAO", "Presc.", 6, false},
        {&PacientesEmergencia, "DATA", "Data", 12, false},
        {&PacientesEmergencia, "HORA", "Hora", 6, false},
        {&PacientesEmergencia, "CODIGOCPS", "Atendimento", 10, false},
        {&PacientesEmergencia, "NOMEPACIENTE", "Paciente", 36, false},
        {&PacientesEmergencia, "NOMECONVENIO", "Convênio", 22, false},
        {&PacientesEmergencia, "NOMEPROFISSIONAL", "Profissional", 26, false},
        {&PacientesEmergencia, "CID10", "CID", 6, false},
        {&PacientesEmergencia, "TEMPERATURA", "Temp.", 6, false},
        {&PacientesAmbulatorio, "ESTADO", "Estado", 6, false},
        {&PacientesAmbulatorio, "A_DATAFAT", "Data", 12, false},
        {&PacientesAmbulatorio, "A_HORA", "Hora", 6, false},
        {&PacientesAmbulatorio, "CODIGOCPS", "Atendimento", 10, false},
        {&PacientesAmbulatorio, "NOMEPACIENTE", "Paciente", 40, false},
        {&PacientesAmbulatorio, "MEDRESP", "Cód.", 6, false},
        {&PacientesAmbulatorio, "NOMEMEDICO", "Profissional", 30, false},
        {&PacientesAmbulatorio, "ESPECIALIDADE", "Especialidade", 24, false},
    };
    for (const Coluna &c : colunas) {
        const QString nome = QString::fromLatin1(c.campo);
        Field *f = c.lista->findField(nome);
        // A column of the SELECT gets its field now, before the list is first opened, so that the
        // label and width have something to hold on to. A calculated one that is missing is
        // skipped.
        if (!f && !c.calculado)
            f = &c.lista->addField(nome);
        if (!f)
            continue;
        f->setDisplayLabel(QString::fromUtf8(c.titulo));
        f->setDisplayWidth(c.largura);
    }
    // Both bed lists get the same labels, so either can stand behind the grid. Fields that are not
    // in the SELECT, such as NOMEPAC or IDADE, are created here if nothing has added them yet.
    for (Dataset *d : {&Leitos, &LeitosOcupLeito4}) {
        const std::pair<const char *, const char *> leitos[] = {
            {"CORONAVIRUS", "*"}, {"A_NOME", "Leito"}, {"ESTADO", "Estado"}, {"NOMEPAC", "Paciente"},
            {"IDADE", "Idade"},   {"NASC", "Nasc"},    {"SEXO", "Sexo"},    {"PRESCRICAO", "Prescr"},
            {"EXAMES", "Exame"},
        };
        for (const auto &[campo, titulo] : leitos) {
            const QString nome = QString::fromLatin1(campo);
            Field *f = d->findField(nome);
            if (!f)
                f = &d->addField(nome);
            f->setDisplayLabel(QString::fromUtf8(titulo));
        }
    }
    // Relies on the table above having created HORA for this list.
    PacientesEmergencia.fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:nn"));
    // Not each list has both date fields, so findField is used and a missing one is passed over.
    for (const char *campo : {"A_DATAFAT", "DATA"})
        for (Dataset *d : {&LeitoPac, &preinternados, &PacientesEmergencia, &PacientesAmbulatorio})
            if (Field *f = d->findField(QString::fromLatin1(campo)))
                f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

QList<qint64> TOcupLeito::AlasDoEstoque() const
{
    // An empty result means no restriction to the callers. That covers the parameter being off, no
    // user file, and a file entry without a usable code.
    if (parametro("AlaPorEstoque") != u"S")
        return {};
    QString codala;
    if (ContextoSistema::existe())
        if (const IniFile *ini = ContextoSistema::atual().IniUsuario())
            codala = ini->readString(QStringLiteral("ala"), QStringLiteral("codala"));
    // Only whole numbers make the list; anything else in the file is not a ward code.
    QList<qint64> alas;
    // Each part is trimmed and converted by itself, so one bad entry does not discard the others:
    // "3, x,7" gives 3 and 7.
    for (const QString &parte : codala.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 ala = parte.trimmed().toLongLong(&ok);
        if (ok)
            alas << ala;
    }
    return alas;
}

// The whole board again, as its empty search box says: the ward restriction alone, no name.
void TOcupLeito::filtroAlas()
{
    const QList<qint64> alas = AlasDoEstoque();
    Alas.selectSql()[2] = QString::fromUtf8(SqlAlas).split(u'\n').at(2);
    m_filtroAlas = QStringLiteral(" ");
    if (!alas.isEmpty()) {
        // Starting from "0" lets each code be added with a comma in front: wards 3 and 7 give
        // "0,3,7". In the ward query the WHERE takes the place of the join, so the configured
        // wards are listed even without an active bed.
        QString lista = QStringLiteral("0");
        for (qint64 a : alas)
            lista += u',' + QString::number(a);
        Alas.selectSql()[2] = QStringLiteral("WHERE ALAS.A_ALA in(") + lista + u')';
        m_filtroAlas = QStringLiteral("WHERE Oc.a_ala in(") + lista + u')';
    }
    // Only the texts and the search value change here; the lists show the result once they are
    // opened again.
    m_filtro = m_filtroAlas;
    m_valorFiltro.clear();
}

void TOcupLeito::reabre(Dataset &d)
{
    // The date is set anew at each opening, so a board left on past midnight moves to the new day
    // at its next reload. Lists without a HOJE parameter are simply reopened.
    d.close();
    if (d.params().find(QStringLiteral("HOJE")))
        d.setParam(QStringLiteral("HOJE"), QDate::currentDate());
    d.open();
}

void TOcupLeito::abrePacientes()
{
    LeitoPac.close();
    // The filter goes into its slot before the parameters are looked at, because the line itself
    // decides whether BUSCA exists: the ward restriction has none, so the search value is set only
    // for a filter that names it.
    LeitoPac.selectSql()[LinhaFiltro] = m_filtro;
    if (LeitoPac.params().find(QStringLiteral("BUSCA")))
        LeitoPac.setParam(QStringLiteral("BUSCA"), m_valorFiltro);
    reabre(LeitoPac);
}

void TOcupLeito::contaPacientes()
{
    // The same rows as the whole list (the board's wards, no name searched), without the window
    // of nine and without the per-row look-ups.
    Query q(m_fatura);
    QStringList linhas = LeitoPac.selectSql().mid(2, LinhaFiltro - 1);
    linhas[LinhaFiltro - 2] = m_filtroAlas;
    q.setSql(QStringLiteral("SELECT COUNT(*)\n") + linhas.join(u'\n'));
    q.setParam(QStringLiteral("HOJE"), QDate::currentDate());
    w_TotalPac = q.singleValue().toInt();
    emit mudouTotal(w_TotalPac);
}

void TOcupLeito::abreAlas()
{
    // An open ward list is left alone, which keeps the selected ward; the beds are read again in
    // either case.
    if (!Alas.active())
        Alas.open();
    abreLeitos();
}

void TOcupLeito::abreLeitos()
{
    // Without a current ward the parameter is still given a value, 0, so that the queries can be
    // opened.
    const QVariant ala = Alas.active() && !Alas.isEmpty() ? Alas.fieldByName("A_ALA").value() : QVariant();
    for (Dataset *d : {&Leitos, &LeitosOcupLeito4}) {
        // The second list is used only with the parameter leitoemergencia at "S". Otherwise it is
        // closed, so that no rows of an earlier ward stay behind.
        if (d == &LeitosOcupLeito4 && xleitoemergencia != u"S") {
            d->close();
            continue;
        }
        d->close();
        d->setParam(QStringLiteral("A_ALA"), ala.isValid() ? ala : QVariant(0));
        reabre(*d);
    }
}

void TOcupLeito::abreTaxas()
{
    // Both rates are read only while they are displayed. The ward's rate depends on the current
    // row of Alas, so that list has to be opened first.
    if (!VisualizarTaxa)
        return;
    reabre(TaxaOcupacao);
    Tx_Ocupacao_Ala.close();
    const QVariant ala = Alas.active() && !Alas.isEmpty() ? Alas.fieldByName("A_ALA").value() : QVariant(0);
    Tx_Ocupacao_Ala.setParam(QStringLiteral("A_ALA"), ala);
    Tx_Ocupacao_Ala.open();
}

void TOcupLeito::abreEmergencia()
{
    PacientesEmergencia.close();
    // The parameter is read at each opening, so a change of it takes effect without building the
    // board again. It chooses between two sources that must both offer the columns of the SELECT
    // under the alias E.
    PacientesEmergencia.selectSql().last() = parametro("PACEMERGTODOS") == u"S"
                                                 ? QStringLiteral("FROM PACIENTE_EMERGENCIA2 E")
                                                 : QStringLiteral("FROM PACIENTE_EMERGENCIA E");
    PacientesEmergencia.open();
}

void TOcupLeito::FormActivate()
{
    Timer.start();
    m_contador = 0;
    m_pendente = false;
    // Read before the lists are reopened, because abreLeitos uses it to decide whether the second
    // bed list is opened.
    xleitoemergencia = parametro("leitoemergencia");
    // With m_recarrega false the lists stay as they are for this activation. It is set to true
    // again right after, so the exception lasts one time only.
    if (m_recarrega) {
        for (Dataset *d : {&Alas, &Leitos, &LeitosOcupLeito4, &LeitoPac})
            d->close();
        filtroAlas();
        if (m_pagina != Internados) {
            abreAlas();
        } else {
            abrePacientes();
        }
    }
    m_recarrega = true;
    escreveBusca(QString());
    // Runs even when nothing was reloaded, so the total follows admissions and discharges at each
    // activation.
    contaPacientes();
    if (m_pagina == Emergencia)
        abreEmergencia();
}

void TOcupLeito::FormShow()
{
    // Zero stands for no attendance chosen, so a choice from an earlier showing is not taken for a
    // new one.
    Codigocps = 0;
}

void TOcupLeito::FormClose()
{
    // The origin and its callback hold for one showing. Left in place, they would send the next
    // double click to the previous caller.
    VemdeOnde.clear();
    EntregaSinteseTransf = nullptr;
}

void TOcupLeito::PageControl1Change(int pagina)
{
    // Closed on each page change; the default branch reopens it for the pages that have no case of
    // their own.
    preinternados.close();
    m_pagina = pagina;
    switch (pagina) {
    case Emergencia:
        abreEmergencia();
        break;
    case Ambulatorio:
        reabre(PacientesAmbulatorio);
        break;
    case Internados:
        // Closing the wards too makes the next visit to BuscaUnidades read them again, since
        // abreAlas opens them only when they are closed.
        Alas.close();
        Leitos.close();
        LeitosOcupLeito4.close();
        abrePacientes();
        break;
    case BuscaUnidades:
        LeitoPac.close();
        // The wards and beds come before the rates, because abreTaxas takes the ward from the
        // current row of Alas.
        abreAlas();
        abreTaxas();
        break;
    default:
        reabre(preinternados);
        break;
    }
    emit mudouPagina(pagina);
}

void TOcupLeito::AlasAfterScroll()
{
    // A scroll of the ward list while another page is shown must not open the bed lists behind it.
    if (m_pagina != BuscaUnidades)
        return;
    abreLeitos();
    abreTaxas();
}

void TOcupLeito::VisualizarTaxaClick(bool marcado)
{
    VisualizarTaxa = marcado;
    if (!marcado) {
        // Closing both removes the old figures, and ward changes stop querying them because
        // abreTaxas tests the flag.
        TaxaOcupacao.close();
        Tx_Ocupacao_Ala.close();
        return;
    }
    abreTaxas();
}

void TOcupLeito::SoOcupadosClick(bool marcado)
{
    SoOcupados = marcado;
    // The SQL is changed on any page, but the beds are reopened only where they are shown;
    // elsewhere the new joins apply at the next abreLeitos.
    juntasLeitos();
    if (m_pagina == BuscaUnidades)
        abreLeitos();
}

void TOcupLeito::juntasLeitos()
{
    const char *const *juntas = SoOcupados ? JuntaOcupados : JuntaTodos;
    for (int i = 0; i < 3; ++i) {
        Leitos.selectSql()[2 + i] = QString::fromLatin1(juntas[i]);
        QString linha = QString::fromLatin1(juntas[i]);
        // Only the first join names the census procedure. The second list reads OcupLeito4, so the
        // name is swapped in its copy and the other two joins are shared unchanged.
        if (i == 0)
            linha.replace(QStringLiteral("OcupLeito2020"), QStringLiteral("OcupLeito4"));
        LeitosOcupLeito4.selectSql()[2 + i] = linha;
    }
}

void TOcupLeito::DuploClique(Grade grade)
{
    Dataset *d = nullptr;
    switch (grade) {
    case Grade::Pacientes: d = &LeitoPac; break;
    case Grade::Leitos: d = &listaLeitos(); break;
    case Grade::PreInternados: d = &preinternados; break;
    case Grade::Emergencia: d = &PacientesEmergencia; break;
    case Grade::Ambulatorio: d = &PacientesAmbulatorio; break;
    }
    // A closed or empty list gives 0, which counts as no attendance in both branches below.
    const qint64 atendimento =
        d->active() && !d->isEmpty() ? d->fieldByName("CODIGOCPS").asLargeInt() : 0;
    // In this mode the attendance goes to the callback and the board stays open: Codigocps is not
    // set and Fechar is not called. The callback runs before CPS1 is reopened, so it cannot count
    // on CPS1 already standing on the new attendance.
    if (VemdeOnde == u"SinteseTransf") {
        if (atendimento <= 0)
            return;
        if (EntregaSinteseTransf)
            EntregaSinteseTransf(atendimento);
        if (m_dados) {
            Dataset &cps1 = m_dados->CPS1();
            cps1.close();
            // The code comes from the list, never from typed text.
            cps1.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CPS1.CODIGOCPS = ") + QString::number(atendimento);
            cps1.open();
        }
        return;
    }
    // The normal choice: the code is stored before Fechar runs, so the caller finds it once the
    // board closes. A double holds whole numbers exactly up to 2^53. Without a row the board still
    // closes, with 0.
    Codigocps = double(atendimento);
    if (Fechar)
        Fechar();
}

// Takes the transactions and shared data from the running system, so the context and its sgbd must
// exist before the board is built this way.
TOcupLeito::TOcupLeito(QObject *parent)
    : TOcupLeito(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().sgbd->TransImagens(),
                 ContextoSistema::atual().dados, parent)
{
}
