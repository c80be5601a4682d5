// The exit screen's prescriptions tab: the list of the period's prescription parts with its
// filters, the items of the selected part, the refresh and automatic-printing timers, the
// prescription sheets and the conversion of a part; and the dose schedule tab's exit.

#include "issuing/PrescricoesSaida.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/AprazamentoDaTela.h"
#include "documento/AprazamentoPrescricao.h"
#include "documento/Documento.h"
#include "documento/ImpressaoAutomaticaPrescricao.h"
#include "documento/TMostraPrescricao.h"
#include "issuing/ItensSaida.h"
#include "issuing/TCad_Saida.h"

#include <QSet>
#include <QTimer>

// Runs the prescriptions tab: it lists the prescription parts of a period, marks their items for
// allergy or surveillance, reloads and prints on two timers, and turns scheduled doses into an
// exit. w_ProcessaClick is the centre, since both timers go through it; it rebuilds NotaMed, whose
// cursor the item list follows as its detail. The item marks share a set of reusable queries and
// the allergies of one patient, which each reload makes them read again. Conversion steps are
// delegated to m_conversao, and BitBtn10Click combines them with the dose schedule to write its
// exit.
struct PrescricoesSaida::ConsultasEstado {
    // The statements are set once and only their parameters change per item. Kits and their
    // products are read through the fatura transaction, surveillance and substances through zelva,
    // so each query must stay with its own.
    ConsultasEstado(Transaction &fatura, Transaction &zelva) : kit(fatura), produtos(fatura), alta(zelva), substancias(zelva)
    {
        kit.setSql(QStringLiteral("SELECT A_KITS FROM NOTAMED2 WHERE SEQUENCIA = :S"));
        produtos.setSql(QStringLiteral("SELECT CODIGO FROM PACOTE2 P2 WHERE PACOTE = :K ORDER BY INDICE"));
        alta.setSql(QStringLiteral("SELECT ALTAVIGILANCIA FROM PRODUTOS WHERE NUMERO = :P"));
        substancias.setSql(QStringLiteral("SELECT S.SUB_CODIX FROM PRODUTOSUB P INNER JOIN SUBSTANCIAS S ON S.SUB_CODIX = P.SUB_CODIX\n"
                                          "WHERE P.PRODUTO = :P"));
    }
    Query kit, produtos, alta, substancias;
    // The patient whose allergies are loaded. Empty means nothing is loaded, which differs from
    // patient 0, the value used when no prescription is selected.
    std::optional<qint64> paciente;
    // Trimmed PRINCIPIO values, kept as text and compared with SUB_CODIX as text.
    QSet<QString> alergias;
};

// m_conversao receives this object before the constructor's body has run, so its own constructor
// must not use the hooks, datasets or timers that are set up below.
PrescricoesSaida::PrescricoesSaida(TDados &dados, const Saida &saida, QObject *parent)
    : QObject(parent), SessaoDocumento(dados), m_saida(saida),
      m_conversao(std::make_unique<ConversaoPrescricaoSaida>(m_ctx, transFatura(), transZelva(), saida, *this))
{
    // The default way to print a sheet. The hook can be replaced or cleared, and the methods that
    // print test it first.
    ImprimeFicha = [](const RelatoriosPrescricao::PedidoPrescricao &p) { return RelatoriosPrescricao::Imprime(p, nullptr); };

    NotaMed.setObjectName(QStringLiteral("NotaMed"));
    NotaMed.setReadOnly(true);
    // A prescription has one row per part, so its number alone does not identify a row.
    NotaMed.setKeyFields(QStringLiteral("A_NOTAMED;PARCELA"));
    NotaMed.addField(QStringLiteral("DATAHORA")).setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
    NotaMed.addField(QStringLiteral("DATAHORATRAVA")).setDisplayFormat(QStringLiteral("dd/mm/yy hh:nn"));
    NotaMed.addCalculatedField(QStringLiteral("MOTIVOALTA"), FieldType::String, 20);
    // Field names are plain ASCII, but the captions carry accents and must be read as UTF-8.
    const auto titulos = [](Dataset &d, std::initializer_list<std::pair<const char *, const char *>> nomes) {
        for (const auto &[campo, titulo] : nomes)
            d.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    };
    titulos(NotaMed, {{"PARACASA", "*"}, {"MOTIVOALTA", "Motivo Alta"}, {"A_NOTAMED", "Nº Presc."}, {"PARCELA", "Parte"},
                      {"CODIGOCPS", "C.P.S."}, {"DATAHORA", "Data e Hora"}, {"NOMEPACIENTE", "Paciente"},
                      {"DATAHORATRAVA", "Dt/Hora Trava"}, {"NOMEMEDICO", "Médico"}, {"TIPO", "Tipo"}, {"IMPRESSO", "Imp."},
                      {"NUMEROREF", "Saida/Pedido"}, {"NOMECONVENIO", "Convênio"}, {"FARMACIA_OK", "Liberado"},
                      {"FARMACIAUSER_OK", "Liberado Por"}});
    NotaMed.onCalcFields.add(this, [](Dataset &d) {
        const Field &motivo = d.fieldByName("MOTIVO");
        d.fieldByName("MOTIVOALTA").setValue(motivo.isNull() ? QString() : PedidosSaida::MotivoAlta(motivo.asString()));
    });

    ListaPrescricaoItem.setObjectName(QStringLiteral("ListaPrescricaoItem"));
    ListaPrescricaoItem.setReadOnly(true);
    // :PARCELA is the list's PARCELA column, in which lines without a part count as part 1.
    ListaPrescricaoItem.setSelectSql(QStringLiteral("SELECT * FROM PRESCRICAO3(:A_NOTAMED)\nWHERE PARCELA = :PARCELA"));
    ListaPrescricaoItem.addCalculatedField(QStringLiteral("ESTADO"), FieldType::String, 1);
    titulos(ListaPrescricaoItem, {{"ESTADO", " "}, {"DESCRICAO", "Item"}, {"SENECESSARIO", "S/N"},
                                  {"OBS", "Observação Médica"}, {"OBS1", "Observação de Enfermagem"}});
    ListaPrescricaoItem.onCalcFields.add(this, [this](Dataset &d) {
        // Other kinds of item get no mark, and no query is spent on them.
        if (d.fieldByName("TIPO").asString().trimmed() != u"Medicacao")
            return;
        if (!m_consultasEstado)
            m_consultasEstado = std::make_shared<ConsultasEstado>(transFatura(), transZelva());
        Query &kit = m_consultasEstado->kit;
        // The item's INDICE is the SEQUENCIA of its line in NOTAMED2, and that line names the kit
        // whose products are examined.
        kit.setParam(QStringLiteral("S"), d.fieldByName("INDICE").value());
        const qint64 k = Convert::toInt64(kit.singleValue());
        const qint64 paciente =
            NotaMed.active() && !NotaMed.isEmpty() ? NotaMed.fieldByName("CODIGOPAC").asLargeInt() : 0;
        d.fieldByName("ESTADO").setValue(EstadoItemPrescricao(k, paciente));
    });
    ListaPrescricaoItem.setMaster(&NotaMed);

    Alergias.setObjectName(QStringLiteral("Alergias"));
    Alergias.setReadOnly(true);
    Alergias.setSelectSql(QStringLiteral("SELECT INDICE, CODIGOPAC, DESCRICAO, PRINCIPIO FROM PACIENTEALERGIA\n"
                                         "WHERE CODIGOPAC = :CODIGOPAC"));
    Ala1.setObjectName(QStringLiteral("Ala1"));
    Ala1.setReadOnly(true);
    Ala1.setSelectSql(QStringLiteral("SELECT A_ALA, A_NOME FROM ALAS\n"
                                     "WHERE ATIVO IS NULL OR ATIVO <> 'N'\n"
                                     "ORDER BY A_ALA"));

    // An option is on only for "S", in either case. Without a configuration file the conversion
    // keeps its own defaults.
    if (const IniFile *ini = m_ctx.IniConfig()) {
        const auto opcao = [ini](const char *chave) {
            return ini->readString(QStringLiteral("prescricao"), QLatin1String(chave)).trimmed().toUpper() == u"S";
        };
        m_conversao->SemChecarAlta = opcao("semchecaralta");
        m_conversao->TodasParcelas = opcao("todasparcelas");
        m_conversao->NaoFinalizada = opcao("naofinalizada");
    }

    // Neither timer starts here: w_ProcessaClick starts the refresh and ImprimePrescricacaoClick
    // the automatic printing.
    TimerPrescricao = new QTimer(this);
    TimerPrescricao->setObjectName(QStringLiteral("TimerPrescricao"));
    TimerPrescricao->setInterval(90 * 1000);
    connect(TimerPrescricao, &QTimer::timeout, this, [this] { protege([this] { TimerPrescricaoTimer(); }); });
    TimerPrescricaoImp = new QTimer(this);
    TimerPrescricaoImp->setObjectName(QStringLiteral("TimerPrescricaoImp"));
    TimerPrescricaoImp->setInterval(15 * 1000);
    connect(TimerPrescricaoImp, &QTimer::timeout, this, [this] { protege([this] { TimerPrescricaoImpTimer(); }); });
}

// std::unique_ptr needs the complete type of what it deletes; defaulted here, the destructor is
// generated with this file's includes in view.
PrescricoesSaida::~PrescricoesSaida() = default;

// The states are read in the initialisers, before the body stops the timers. A pause made inside
// another finds both stopped and so restarts neither, leaving that to the outer one.
PrescricoesSaida::PausaTimers::PausaTimers(PrescricoesSaida &p)
    : m_p(p), m_refresh(p.TimerPrescricao->isActive()), m_impressao(p.TimerPrescricaoImp->isActive())
{
    p.TimerPrescricao->stop();
    p.TimerPrescricaoImp->stop();
}

// Only what was running starts again, and with a full interval: a refresh paused 80 seconds into
// its 90 waits another 90.
PrescricoesSaida::PausaTimers::~PausaTimers()
{
    if (m_refresh)
        m_p.TimerPrescricao->start();
    if (m_impressao)
        m_p.TimerPrescricaoImp->start();
}

void PrescricoesSaida::AbreAlas()
{
    Ala1.close();
    Ala1.setTransaction(transFatura());
    Ala1.open();
}

// Reloads the parts with the current filter and returns how many there are. It leaves the refresh
// running even if it was stopped before the call, which is how the first load sets it going.
int PrescricoesSaida::w_ProcessaClick()
{
    const auto agora = [] { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); };
    LabelTempo = QStringLiteral("Ultimo Processamento:") + agora();
    TimerPrescricao->stop();
    // The detail closes before its master and opens again after it, so it does not query for a
    // master row that is going away.
    ListaPrescricaoItem.close();
    NotaMed.close();
    // Forgetting the patient makes the next item read the allergies again, so one recorded since
    // the last load shows up; the queries themselves are kept.
    if (m_consultasEstado)
        m_consultasEstado->paciente.reset();

    const FiltroPrescricoes &f = FiltroPrescricao;
    // Two sets of conditions are built. These go inside, on the NOTAMED rows before grouping;
    // those in externa go around the finished select, where TIPO, NUMEROREF and the other computed
    // columns exist by name.
    QStringList interna{QStringLiteral("WHERE (N.DATAHORA >= :w_Data1 AND N.DATAHORA < :w_Data2)")};
    QVariantMap params;
    // The whole end day counts, its last minute included.
    params.insert(QStringLiteral("w_Data1"), f.de.startOfDay());
    params.insert(QStringLiteral("w_Data2"), f.ate.addDays(1).startOfDay());
    if (f.internamento && !f.todasAlas) {
        // No ward ticked matches no ward.
        QStringList alas{QStringLiteral("0")};
        // Each ward goes in front of the closing 0: two wards give ":ALA0, :ALA1, 0", and none
        // leaves just "0", which still makes a valid IN list.
        for (size_t i = 0; i < f.alas.size(); ++i) {
            const QString nome = QStringLiteral("ALA%1").arg(i);
            alas.insert(alas.size() - 1, u':' + nome);
            params.insert(nome, f.alas[i]);
        }
        // The ward compared is that of the attendance's latest INTER4 row by date and hour, so a
        // patient who moved is found under the present ward.
        interna << QStringLiteral("AND (SELECT FIRST 1 A_ALA FROM INTER4 WHERE CODIGOINT = N.CODIGOCPS ORDER BY DATA DESC, HORA DESC) IN (")
                       + alas.join(QStringLiteral(", ")) + u')';
    }
    // The neutral condition lets each later one start with AND, whichever filters are in use.
    QStringList externa{QStringLiteral("WHERE (1=1)")};
    QStringList tipos;
    if (f.eletivo)
        tipos << QStringLiteral("Ambulatório");
    if (f.emergencia)
        tipos << QStringLiteral("Emergência");
    if (f.internamento)
        tipos << QStringLiteral("Internamento");
    // The dispensed filter sits inside this block: with no type ticked neither it nor the type
    // condition is added, and parts of every type are listed whether dispensed or not.
    if (!tipos.isEmpty()) {
        QStringList nomes;
        for (int i = 0; i < tipos.size(); ++i) {
            nomes << QStringLiteral(":TIPO%1").arg(i);
            params.insert(QStringLiteral("TIPO%1").arg(i), tipos.at(i));
        }
        externa << QStringLiteral("AND (TIPO IN (") + nomes.join(QStringLiteral(", ")) + QStringLiteral("))");
        // A part already printed carries mark 0, which is not null, so it leaves this view
        // together with the converted ones and those of patients with a discharge reason.
        if (!f.dispensadas)
            externa << QStringLiteral("AND (NUMEROREF IS NULL) AND (MOTIVO IS NULL)");
    }
    if (!f.altas)
        externa << QStringLiteral("AND DATASAIDA IS NULL");

    // The part's mark is read with IS NOT DISTINCT FROM so that a prescription whose lines carry
    // no part shows its mark too (and is not printed again at every tick). While a line the
    // conversion would dispense (a kit, not suspended) is still free, the part shows the mark of
    // a free line (0 once printed) rather than the exit of lines already dispensed, so the lines
    // a cut conversion gave back can be converted again; the conversion claims only free lines. MARCAPARTE keeps the first mark of any line: a part is printed automatically only
    // while none of its lines is marked, since the printing marks all of them.
    const QString sql = QStringLiteral(
        "SELECT * FROM (\n"
        "SELECT X.A_NOTAMED, X.CODIGOCPS, X.PARACASA, X.HORAINICIO, X.DATAHORA, X.IMPRESSO, X.A_MEDICOS,\n"
        "C.CODIGOPAC, C.DATASAIDA, C.MOTIVO, C.CONVENIO,\n"
        "CASE C.CODIGOPLA WHEN 1 THEN 'Ambulatório' WHEN 2 THEN 'Emergência' WHEN 3 THEN 'Internamento'\n"
        "  WHEN 7 THEN 'Internamento' ELSE 'AIH' END AS TIPO,\n"
        "CASE WHEN EXISTS (SELECT 1 FROM NOTAMED2 R INNER JOIN PACOTE1 K ON K.PACOTE = R.A_KITS\n"
        "    WHERE R.A_NOTAMED = X.A_NOTAMED AND R.PARCELA IS NOT DISTINCT FROM X.PARCELALINHA\n"
        "    AND COALESCE(R.SUSPENSO, '') <> 'S' AND COALESCE(R.NUMEROREF, 0) = 0)\n"
        "  THEN (SELECT FIRST 1 R.NUMEROREF FROM NOTAMED2 R WHERE R.A_NOTAMED = X.A_NOTAMED AND R.NUMEROREF = 0\n"
        "    AND R.PARCELA IS NOT DISTINCT FROM X.PARCELALINHA)\n"
        "  ELSE (SELECT FIRST 1 R.NUMEROREF FROM NOTAMED2 R WHERE R.A_NOTAMED = X.A_NOTAMED AND R.NUMEROREF IS NOT NULL\n"
        "    AND R.PARCELA IS NOT DISTINCT FROM X.PARCELALINHA) END AS NUMEROREF,\n"
        "(SELECT FIRST 1 R.NUMEROREF FROM NOTAMED2 R WHERE R.A_NOTAMED = X.A_NOTAMED AND R.NUMEROREF IS NOT NULL\n"
        "  AND R.PARCELA IS NOT DISTINCT FROM X.PARCELALINHA) AS MARCAPARTE,\n"
        "X.DATAHORATRAVA, COALESCE(X.PARCELALINHA, 1) AS PARCELA, X.PARCELALINHA, X.FARMACIAUSER_OK, X.FARMACIA_OK,\n"
        "P.A_NOME AS NOMEPACIENTE, M.A_NOME AS NOMEMEDICO, V.A_NOME AS NOMECONVENIO\n"
        "FROM (SELECT N.A_NOTAMED, N.CODIGOCPS, N.PARACASA, N.HORAINICIO, N.DATAHORA, N.IMPRESSO, N.A_MEDICOS,\n"
        "  N.DATAHORATRAVA, N.FARMACIAUSER_OK, N.FARMACIA_OK, N2.PARCELA AS PARCELALINHA\n"
        "  FROM NOTAMED N INNER JOIN NOTAMED2 N2 ON N2.A_NOTAMED = N.A_NOTAMED\n"
        "  %1\n"
        "  GROUP BY N.A_NOTAMED, N.CODIGOCPS, N.PARACASA, N.HORAINICIO, N.DATAHORA, N.IMPRESSO, N.A_MEDICOS,\n"
        "  N.DATAHORATRAVA, N.FARMACIAUSER_OK, N.FARMACIA_OK, N2.PARCELA) X\n"
        "LEFT JOIN CPS1 C ON C.CODIGOCPS = X.CODIGOCPS\n"
        "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC\n"
        "LEFT JOIN MEDICOS M ON M.A_MEDICOS = X.A_MEDICOS\n"
        "LEFT JOIN CONVENIO V ON V.CONVENIO = C.CONVENIO\n"
        ") L\n"
        "%2\n"
        "ORDER BY DATAHORA DESC, A_NOTAMED DESC, PARCELA")
                            .arg(interna.join(QStringLiteral("\n  ")), externa.join(u' '));
    NotaMed.setTransaction(transFatura());
    NotaMed.setSelectSql(sql);
    // The names were collected while the conditions were written, so each one has its placeholder
    // in the statement just set.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        NotaMed.setParam(it.key(), it.value());
    NotaMed.open();
    ListaPrescricaoItem.open();
    TimerPrescricao->start();
    LabelTempo += QStringLiteral(" até ") + agora();
    // Called once the lists are open and the refresh is running again, so the hook can read the
    // new rows.
    if (AposProcessarPrescricoes)
        AposProcessarPrescricoes();
    return NotaMed.recordCount();
}

void PrescricoesSaida::TimerPrescricaoTimer()
{
    w_ProcessaClick();
}

// Reloads the list, collects its parts and hands them to the automatic printing, whose result it
// returns. It prints from what the tab's filter shows, so a part filtered out is not printed.
std::vector<qint64> PrescricoesSaida::TimerPrescricaoImpTimer()
{
    TimerPrescricao->stop();
    TimerPrescricaoImp->stop();
    // Restarts the printing timer on every way out, an exception included. The 15 seconds
    // therefore count from the end of a run, and a long print cannot be overtaken by the next
    // tick.
    struct Reinicia {
        QTimer *t;
        ~Reinicia() { t->start(); }
    } reinicia{TimerPrescricaoImp};
    w_ProcessaClick();
    std::vector<ImpressaoAutomaticaPrescricao::Parte> lista;
    NotaMed.disableControls();
    // The walk moves the list's cursor, so the row is noted and restored while the controls are
    // off and the user sees no movement. An empty list has no row to go back to.
    const int linha = NotaMed.recNo();
    for (NotaMed.first(); !NotaMed.eof(); NotaMed.next()) {
        // PARCELALINHA is the part as stored. PARCELA would show 1 for a line without a part, and
        // the printing must tell "no part" from part 1.
        const Field &parte = NotaMed.fieldByName("PARCELALINHA");
        lista.push_back({NotaMed.fieldByName("A_NOTAMED").asLargeInt(),
                         parte.isNull() ? std::nullopt : std::optional<int>(parte.asInteger()),
                         NotaMed.fieldByName("IMPRESSO").asString(), NotaMed.fieldByName("MARCAPARTE").value()});
    }
    if (linha > 0)
        NotaMed.setRecNo(linha);
    NotaMed.enableControls();
    // Prints the item sheet for one prescription number. With the hook unset it returns false, so
    // nothing is reported as printed.
    ImpressaoAutomaticaPrescricao impressao(transFatura(), [this](qint64 numero) {
        RelatoriosPrescricao::PedidoPrescricao p;
        p.prescricao = QString::number(numero);
        p.imprime = true;
        p.ficha = RelatoriosPrescricao::Ficha::Itens;
        return ImprimeFicha && ImprimeFicha(p);
    });
    return impressao.Executa(lista);
}

// Switching it on prints nothing at once: the first run comes with the first tick, 15 seconds
// later.
void PrescricoesSaida::ImprimePrescricacaoClick(bool ligado)
{
    if (ligado)
        TimerPrescricaoImp->start();
    else
        TimerPrescricaoImp->stop();
}

// While the user is in the period boxes no tick may reload the list with a period half changed;
// leaving them starts a full interval.
void PrescricoesSaida::PeriodoPrescricaoFoco(bool entrou)
{
    if (entrou)
        TimerPrescricao->stop();
    else
        TimerPrescricao->start();
}

// Only the refresh stops. With automatic printing on, its next tick opens both lists again through
// w_ProcessaClick and restarts the refresh.
void PrescricoesSaida::SaiAbaPrescricao()
{
    TimerPrescricao->stop();
    ListaPrescricaoItem.close();
    NotaMed.close();
}

namespace {

// Prints one sheet of the list's prescription with the list's controls off and the refresh
// stopped meanwhile; the refresh starts again afterwards.
template <class F>
void imprimeDaLista(QTimer *refresh, const std::function<void(bool)> &habilita, F &&imprime)
{
    refresh->stop();
    if (habilita)
        habilita(false);
    // Declared after the list was disabled, so its destructor enables the list and starts the
    // refresh even when printing throws. It holds the hook by reference, which is enough because
    // the caller's outlives the call.
    struct Fim {
        QTimer *t;
        const std::function<void(bool)> &h;
        ~Fim()
        {
            if (h)
                h(true);
            t->start();
        }
    } fim{refresh, habilita};
    imprime();
}

} // namespace

void PrescricoesSaida::w_ImprimeClick(bool direto)
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return;
    RelatoriosPrescricao::PedidoPrescricao p;
    p.prescricao = QString::number(NotaMed.fieldByName("A_NOTAMED").asLargeInt());
    p.imprime = direto;
    p.ficha = RelatoriosPrescricao::Ficha::Prescricao;
    imprimeDaLista(TimerPrescricao, HabilitaListaPrescricao, [&] {
        if (ImprimeFicha)
            ImprimeFicha(p);
    });
}

// Differs from w_ImprimeClick in asking for the item sheet and in leaving p.imprime at its
// default.
void PrescricoesSaida::BitBtn2Click()
{
    if (!NotaMed.active() || NotaMed.isEmpty())
        return;
    RelatoriosPrescricao::PedidoPrescricao p;
    p.prescricao = QString::number(NotaMed.fieldByName("A_NOTAMED").asLargeInt());
    p.ficha = RelatoriosPrescricao::Ficha::Itens;
    imprimeDaLista(TimerPrescricao, HabilitaListaPrescricao, [&] {
        if (ImprimeFicha)
            ImprimeFicha(p);
    });
}

// A text that is no whole number, or a closed list, is ignored without a message. The search goes
// by the prescription number alone, not by part.
void PrescricoesSaida::w_Prescricao2Exit(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || !NotaMed.active())
        return;
    NotaMed.locate(QStringLiteral("A_NOTAMED"), n);
}

// Gives the twelve hour captions of the schedule columns. An interval of "1" steps one hour and
// any other text two: from 10 with "2" they run 10, 12 and so on to 24, then 02, 04, 06 and 08.
QStringList PrescricoesSaida::TitulosHorarios(int primeiraHora, const QString &intervalo)
{
    const int passo = intervalo.trimmed() == u"1" ? 1 : 2;
    QStringList t;
    for (int n = 1; n <= 12; ++n) {
        int h = primeiraHora + passo * (n - 1);
        // Midnight stays "24" and 25 becomes "01". The loop also brings down a large starting
        // hour: 50 becomes 26 and then 2.
        while (h > 24)
            h -= 24;
        t << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
    }
    return t;
}

// Looks for the first hour in order: the selected prescription's own, the screen's setting, the
// configuration file, and 10 when none of them gives a number.
int PrescricoesSaida::PrimeiraHoraPrescricao()
{
    if (NotaMed.active() && !NotaMed.isEmpty()) {
        const QVariant v = NotaMed.fieldByName("HORAINICIO").value();
        if (!v.isNull()) {
            // The clinical system keeps the hour as a time of day; a plain number is read too.
            if (v.metaType().id() == QMetaType::QDateTime)
                return v.toDateTime().time().hour();
            if (v.metaType().id() == QMetaType::QTime)
                return v.toTime().hour();
            return Convert::toInt(v);
        }
    }
    // An empty or non-numeric setting does not convert and passes the choice on, whereas 0 is a
    // valid hour and is kept.
    bool ok = false;
    const int configurada = m_saida.inicioPrescricao.trimmed().toInt(&ok);
    if (ok)
        return configurada;
    if (const IniFile *ini = m_ctx.IniConfig()) {
        // The default "10" covers an absent key; a value that is not a number falls through to the
        // final return.
        const int h = ini->readString(QStringLiteral("prescricao"), QStringLiteral("inicio"), QStringLiteral("10")).trimmed().toInt(&ok);
        if (ok)
            return h;
    }
    return 10;
}

QStringList PrescricoesSaida::TitulosPrescricao()
{
    return TitulosHorarios(PrimeiraHoraPrescricao(), m_saida.intervaloPrescricao);
}


// Returns "V" when a product of the kit is under surveillance, "A" when one contains a substance
// the patient is allergic to, and empty otherwise. The last mark set is the one returned; within
// one product the allergy is tested second and replaces the "V".
QString PrescricoesSaida::EstadoItemPrescricao(qint64 kit, qint64 paciente)
{
    if (!m_consultasEstado)
        m_consultasEstado = std::make_shared<ConsultasEstado>(transFatura(), transZelva());
    ConsultasEstado &c = *m_consultasEstado;
    // An empty optional differs from any patient, 0 included, so the first item after a reload
    // reads the allergies; further items of the same patient reuse them.
    if (c.paciente != paciente) {
        c.alergias.clear();
        Alergias.close();
        Alergias.setTransaction(transFatura());
        Alergias.setParam(QStringLiteral("CODIGOPAC"), paciente);
        Alergias.open();
        for (Alergias.first(); !Alergias.eof(); Alergias.next())
            c.alergias.insert(Alergias.fieldByName("PRINCIPIO").asString().trimmed());
        // Noted only after the whole list was read: if the reading fails, the next item tries
        // again and does not trust a partial set.
        c.paciente = paciente;
    }
    // The products are copied out and their query closed before the queries per product run.
    std::vector<qint64> produtos;
    c.produtos.setParam(QStringLiteral("K"), kit);
    for (c.produtos.open(); !c.produtos.eof(); c.produtos.next())
        produtos.push_back(Convert::toInt64(c.produtos.value(0)));
    c.produtos.close();
    QString estado;
    for (qint64 p : produtos) {
        c.alta.setParam(QStringLiteral("P"), p);
        if (Convert::toString(c.alta.singleValue()).trimmed() == u"S")
            estado = QStringLiteral("V");
        // With no allergy recorded nothing can match, so the substance query is spared for every
        // product.
        if (c.alergias.isEmpty())
            continue;
        c.substancias.setParam(QStringLiteral("P"), p);
        for (c.substancias.open(); !c.substancias.eof(); c.substancias.next())
            if (c.alergias.contains(Convert::toString(c.substancias.value(0)).trimmed()))
                estado = QStringLiteral("A");
        // Closed after each product, so the next one sets its parameter on a closed query.
        c.substancias.close();
    }
    return estado;
}

void PrescricoesSaida::DBGridPDblClick()
{
    m_conversao->DBGridPDblClick();
}

void PrescricoesSaida::IncluiSolucoesPrescricao()
{
    m_conversao->IncluiSolucoesPrescricao();
}

void PrescricoesSaida::AlinhaItensPrescricao()
{
    m_conversao->AlinhaItensPrescricao();
}

// Prints the item sheet of the prescription that the current dose belongs to, without moving the
// prescriptions list.
void PrescricoesSaida::BitBtn9Click()
{
    const qint64 prescricao = m_saida.aprazamento.PrescricaoDaDoseAtual();
    if (prescricao == 0)
        return;
    const bool refresh = TimerPrescricao->isActive();
    TimerPrescricao->stop();
    if (ImprimeFicha) {
        RelatoriosPrescricao::PedidoPrescricao pedido;
        pedido.prescricao = QString::number(prescricao);
        pedido.ficha = RelatoriosPrescricao::Ficha::Itens;
        ImprimeFicha(pedido);
    }
    // Besides a refresh that was running, an open list also gets it back, so the list does not
    // stay without updates.
    if (refresh || NotaMed.active())
        TimerPrescricao->start();
}

// Makes one exit from the doses chosen on the schedule tab and returns its number. A 0 means it
// stopped early: no doses, no new exit, a refusal for discharge, or a header that got no number.
qint64 PrescricoesSaida::BitBtn10Click()
{
    AprazamentoPrescricao &a = m_saida.aprazamento.Aprazamento();
    const auto geracao = a.DosesParaGerar();
    if (!geracao)
        return 0;
    // One dose supplies the header for the whole exit; the kit rows come from all the doses.
    const AprazamentoPrescricao::Dose &foco = geracao->foco;

    ConversaoPrescricaoSaida &c = *m_conversao;
    if (!c.IniciaNovaSaida())
        return 0;
    // Tested before the header is filled, so a refused patient gets nothing written.
    if (c.RecusaAlta(foco.atendimento, true))
        return 0;

    Dataset &Saida1 = m_saida.cabecalho;
    a.PreencheCabecalho(Saida1, foco, m_ctx);
    // The server's time of day to the whole second; a clock that reads midnight gives this
    // workstation's.
    QTime hora = m_saida.relogio().time();
    // Dropping the milliseconds also settles the midnight test: 14:05:09.730 becomes 14:05:09, and
    // 00:00:00.400 becomes exactly 00:00:00 and takes the workstation's time.
    hora = QTime(hora.hour(), hora.minute(), hora.second());
    if (hora == QTime(0, 0))
        hora = QTime::currentTime();
    // 30 December 1899 is day zero of Delphi's date type, so the field holds a bare time of day.
    Saida1.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), QTime(hora.hour(), hora.minute(), hora.second())));
    c.GravaMantendoHora();
    // The exit is the one its insert returned.
    const qint64 codsaida = m_saida.documento.NumeroMostrado();
    // Without a number there is no exit to hang the kits on or to mark the prescription lines
    // with.
    if (codsaida == 0)
        return 0;

    // What is suspended here stays so while the kit rows and solutions go in, until lotes.volta()
    // below.
    ItensSaida::LotesSuspensos lotes = m_saida.itens.SuspendeLotes();

    // A kit row the kit rules refuse has told why; its dose stays open for another exit. The
    // row and its prescription line's mark are committed together, the stock side first.
    AprazamentoPrescricao::IncluiKits(
        m_saida.kits, geracao->doses, {},
        [&](const AprazamentoPrescricao::Dose &d) { c.marcaLinhaPrescricao(d.indice, codsaida); }, {&transFatura()});
    // The solutions are taken through the prescriptions list, so its current row matters here. The
    // stored part is named, so that a missing part is not read as part 1.
    if (AprazamentoPrescricao::LevaSolucoes(NotaMed, "PARCELALINHA"))
        IncluiSolucoesPrescricao();

    // Given back before the items window is closed and the exit shown, so those steps run under
    // the normal rules.
    lotes.volta();
    TMostraPrescricao::Instancia(m_ctx, transFatura(), transZelva(), &m_saida.documento).FechaItens();
    m_saida.documento.Mostra(codsaida);
    AlinhaItensPrescricao();
    // Reopened after AlinhaItensPrescricao so that the screen shows the lines as they now stand in
    // the database.
    m_saida.linhas.close();
    m_saida.linhas.open();
    // The schedule is queried last, when the prescription lines already carry the marks written
    // with the kits.
    a.BotaoConsultaAprazaClick();
    return codsaida;
}
