/*
 * Lays out and fills the printed product request. The constructor builds the bands once, with
 * expressions that read members only at print time; Abre names the request and writes the item and
 * kit queries. prepare() then runs carrega through beforePrint, which gathers the header into
 * m_cab and merges items and kits into m_linhas, the rows the detail band walks. Abre must
 * therefore come before prepare(), and so must any change to Opcoes, which carrega consults while
 * filling the rows.
 */
#include "requests/TRelPV.h"

#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "documento/SaldoDocumento.h"

namespace {

// The band heights are given in the report's units, screen points at 96 per inch.
constexpr double MmPorUnidade = 25.4 / 96;

QString dataBr(const QVariant &v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Drops the seconds, so 14:35:50 prints as 14:35. A null prints as nothing, while midnight is a
// valid time and prints as 00:00.
QString horaBr(const QVariant &v)
{
    const QTime t = v.toDateTime().time();
    return v.isNull() || !t.isValid() ? QString() : t.toString(QStringLiteral("HH:mm"));
}

} // namespace

// The transactions are held by reference and the lambdas capture this, so both transactions must
// outlive the report and the object must stay where it was built. The column names given to
// m_linhas fix the order in which carrega passes each row's values.
TRelPV::TRelPV(Transaction &zelva, Transaction &fatura, TDados *dados)
    : PV1(zelva), PV2(zelva), PV3(zelva), m_zelva(zelva), m_fatura(fatura), m_dados(dados),
      m_linhas({QStringLiteral("SECAO"), QStringLiteral("NUM"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                QStringLiteral("UNIDADE"), QStringLiteral("SALDO"), QStringLiteral("QUANTIDADE"), QStringLiteral("ZEBRA")}),
      m_mobilia(*this, dados)
{
    PV1.setObjectName(QStringLiteral("PV1"));
    PV2.setObjectName(QStringLiteral("PV2"));
    PV3.setObjectName(QStringLiteral("PV3"));
    for (Dataset *d : {&PV1, &PV2, &PV3})
        d->setReadOnly(true);
    // Does not depend on how lines are summed, so it is set once here, unlike PV2 and PV3. The
    // left join keeps a request whose cost centre is not registered.
    PV1.setSelectSql(QStringLiteral(
        "SELECT PV1.NUMERO, PV1.DATA, PV1.HORA, PV1.CCUSTO, CCUSTO.A_NOME AS NOMECCUSTO, PV1.CODIGOINT, PV1.TRATAMENTO,\n"
        "PV1.ESTOQUE, PV1.OBSERVACAO, PV1.A_CODIGO1, PV1.CODIGO\n"
        "FROM PV1 LEFT JOIN CCUSTO ON CCUSTO.CCUSTO = PV1.CCUSTO\n"
        "WHERE PV1.NUMERO = :NUMERO"));

    title = QStringLiteral("Solicitação de Produtos");
    page.paper = PaperSize::Letter;
    ReportBand &topo = m_mobilia.Titulo(QStringLiteral("Solicitação de Produtos"), MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &numero = topo.child(16);
    numero.label(QStringLiteral("Nº"), {0, 1, 8, 6}).bold().fontSize(12);
    numero.expression([this](const PrintContext &) -> QVariant { return m_numero; }, {9, 1, 30, 6})
        .bold()
        .fontSize(12)
        .named(QStringLiteral("w_Numero"));
    numero.barcode(BarcodeType::Code128A, QString(), {45, 0, 60, 14})
        .named(QStringLiteral("w_CodigoBarras"))
        .value = [this](const PrintContext &) -> QVariant { return QString::number(m_numero); };
    numero.label(QStringLiteral("Estoque:"), {115, 1, 18, 5}).bold();
    numero.expression(
        [this](const PrintContext &) -> QVariant {
            // Nothing prints without a stock code, so the separator never stands alone.
            const QString e = PV1.active() && !PV1.isEmpty()
                                  ? Convert::toString(PV1.fieldByName("ESTOQUE").value()).trimmed()
                                  : QString();
            return e.isEmpty() ? QString() : e + QStringLiteral(" - ") + m_cab.nomeEstoque;
        },
        {134, 1, 60, 5});

    // The request's own header: 130 high with an attendance, 43 without.
    ReportBand &ped = numero.child(43 * MmPorUnidade);
    m_bandaPedido = &ped;
    ped.label(QStringLiteral("Dados Principais do Pedido"), {0, 0.5, 100, 4}).bold();
    ped.label(QStringLiteral("Centro de Custo..:"), {0, 5, 38, 4});
    ped.expression([this](const PrintContext &) -> QVariant {
        if (!PV1.active() || PV1.isEmpty())
            return {};
        return Convert::toString(PV1.fieldByName("CCUSTO").value()).trimmed() + QStringLiteral(" - ")
               + Convert::toString(PV1.fieldByName("NOMECCUSTO").value()).trimmed();
    },
                   {39, 5, 100, 4});
    ped.label(QStringLiteral("Data:"), {140, 5, 12, 4});
    ped.expression([this](const PrintContext &) -> QVariant {
        if (!PV1.active() || PV1.isEmpty())
            return {};
        return dataBr(PV1.fieldByName("DATA").value()) + u' '
               + horaBr(PV1.fieldByName("HORA").value());
    },
                   {153, 5, 42, 4});
    // One line of the attendance block. The pointer to member names the field without reading it,
    // since m_cab is filled only at print time.
    struct Linha {
        const char *rotulo;
        QString Cabecalho::*valor;
        double y;
    };
    static const Linha linhasAtendimento[] = {
        {"Atendimento........:", &Cabecalho::atendimento, 9.5}, {"Medico Responsável.:", &Cabecalho::medico, 13.5},
        {"Convênio:", &Cabecalho::convenio, 21.5},                {"Cod. Principal:", &Cabecalho::principal, 25.5},
        {"Ala/Leito..........:", &Cabecalho::alaLeito, 29.5},
    };
    for (const Linha &l : linhasAtendimento) {
        // The name comes from the position, so y 9.5 gives r_95. The band's beforePrint hides
        // labels by the r_ prefix, so a new attendance label must carry it too.
        ped.label(QString::fromUtf8(l.rotulo), {0, l.y, 42, 4}).named(QStringLiteral("r_") + QString::number(int(l.y * 10)));
        // l is captured by value: the expression runs long after the loop has ended and needs its
        // own copy.
        ped.expression([this, l](const PrintContext &) -> QVariant {
            if (!m_cab.comAtendimento)
                return {};
            if (l.valor == &Cabecalho::atendimento)
                return m_cab.atendimento + QStringLiteral(" - ") + m_cab.paciente;
            return m_cab.*(l.valor);
        },
                       {43, l.y, 150, 4});
    }
    ped.label(QStringLiteral("Data de Admissão...:"), {0, 17.5, 42, 4}).named(QStringLiteral("r_175"));
    ped.expression([this](const PrintContext &) -> QVariant {
        return m_cab.comAtendimento ? m_cab.admissao + QStringLiteral(" às: ") + m_cab.hora : QString();
    },
                   {43, 17.5, 100, 4});
    ped.label(QStringLiteral("Tratamento.........:"), {0, 33.5, 42, 4}).named(QStringLiteral("r_335"));
    ped.expression([this](const PrintContext &) -> QVariant { return m_cab.comTratamento ? m_cab.tratamento : QString(); },
                   {43, 33.5, 150, 4});
    // Runs with m_cab already filled. At 25.4 / 96 mm per unit, 43 units give about 11.4 mm and
    // 130 about 34.4; a treatment adds 4 mm, and the resulting 38.4 clears its line, which ends at
    // 37.5. Only labels are switched here, as the expressions return nothing by themselves without
    // an attendance.
    ped.beforePrint = [this](ReportBand &b, bool &) {
        b.height = AlturaCabecalhoPedido() * MmPorUnidade + (m_cab.comTratamento ? 4 : 0);
        for (const auto &e : b.elements())
            if (e->name.startsWith(QStringLiteral("r_")))
                e->visible = m_cab.comAtendimento;
    };

    ReportBand &titulos = columnHeader(6);
    titulos.label(QStringLiteral("Nº"), {0, 1, 10, 4}).bold();
    titulos.label(QStringLiteral("Codigo"), {11, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Descrição"), {30, 1, 100, 4}).bold();
    // Starts as the heading with balances; carrega finds the label by this name and sets the text
    // that fits the option.
    titulos.label(TituloColunas(false), {131, 1, 64, 4}).bold().named(QStringLiteral("w_TituloColunas"));
    m_mobilia.ColoreComCorRelatorio(titulos);

    DataBand &det = detail(&m_linhas, 5);
    // A group opens when SECAO changes. carrega adds the items before the first kit, so each
    // section gets a single header.
    ReportGroup &secao = det.addGroup(QStringLiteral("SECAO"), 7);
    secao.header().field(QStringLiteral("SECAO"), {0, 1, 100, 5}).bold();
    ReportBand &l = det.band();
    l.field(QStringLiteral("NUM"), {0, 0, 10, 4});
    l.field(QStringLiteral("CODIGO"), {11, 0, 18, 4});
    l.field(QStringLiteral("NOME"), {30, 0, 100, 4});
    l.field(QStringLiteral("UNIDADE"), {131, 0, 15, 4});
    l.field(QStringLiteral("SALDO"), {134, 0, 18.5, 4}).alignRight().named(QStringLiteral("w_Saldo"));
    l.field(QStringLiteral("QUANTIDADE"), {153, 0, 9.5, 4}).alignRight();
    l.beforePrint = [this](ReportBand &b, bool &) {
        b.background = m_linhas.value(QStringLiteral("ZEBRA")).toBool() ? MobiliaRelatorio::CorZebra() : QColor(Qt::white);
    };

    ReportBand &fim = summary(8);
    fim.label(QStringLiteral("Observação:"), {0, 2, 25, 5}).bold().named(QStringLiteral("w_RotuloObs"));
    fim.expression([this](const PrintContext &) -> QVariant { return m_observacao; }, {26, 2, 168, 5})
        .wrap()
        .named(QStringLiteral("w_Observacao"));
    // The observation and the kit contents take room only when there is something to print;
    // the signature block after them always prints.
    fim.beforePrint = [this](ReportBand &b, bool &) {
        b.height = m_observacao.isEmpty() ? 0 : 8;
        for (const auto &e : b.elements())
            e->visible = !m_observacao.isEmpty();
    };
    // Each block hangs from the one before it, which keeps the order observation, kit contents,
    // signatures even when the first two shrink to no height. The fixed-pitch font is needed
    // because the text's columns are lined up with blanks.
    ReportBand &kits = fim.child(5);
    kits.expression([this](const PrintContext &) -> QVariant { return m_textoKits.join(u'\n'); }, {0, 0, 196, 5})
        .fontFamily(QStringLiteral("Courier New"))
        .fontSize(8)
        .wrap()
        .named(QStringLiteral("w_ItensKits"));
    kits.beforePrint = [this](ReportBand &b, bool &) {
        const bool mostra = Opcoes.mostrarItensKit && !m_textoKits.isEmpty();
        b.height = mostra ? 5 : 0;
        for (const auto &e : b.elements())
            e->visible = mostra;
    };
    ReportBand &assina = kits.child(26);
    assina.label(QStringLiteral("Data"), {0, 8, 12, 5});
    assina.label(QStringLiteral("/"), {22, 8, 4, 5});
    assina.label(QStringLiteral("/"), {32, 8, 4, 5});
    assina.line(QLineF(12, 13, 48, 13));
    assina.line(QLineF(60, 13, 120, 13));
    assina.label(QStringLiteral("Solicitante"), {60, 14, 60, 5}).alignCenter();
    assina.line(QLineF(132, 13, 192, 13));
    assina.label(QStringLiteral("Zelvaro/Farmácia"), {132, 14, 60, 5}).alignCenter();
    assina.label(QStringLiteral("Usuário:"), {0, 20, 18, 5});
    assina.expression([this](const PrintContext &) -> QVariant { return m_cab.usuario; }, {19, 20, 100, 5});

    m_mobilia.Rodape(QStringLiteral("PV1"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) { carrega(); };
    // m_linhas, m_cab and m_textoKits are not cleared with the datasets, so LinhasKits and
    // AlturaCabecalhoPedido still answer for this print afterwards.
    afterPrint = [this](Report &) {
        PV1.close();
        PV2.close();
        PV3.close();
    };
}

// Only a capital S, blanks around it ignored, turns a switch on. Each option is set anew on every
// call, so no earlier value stays behind.
void TRelPV::LeOpcoes(TDados &dados)
{
    const ContextoSistema &ctx = dados.contexto();
    QString v;
    LeParametroEmpresa(ctx, QStringLiteral("NaoExibirSaldoSolicitacao"), v);
    Opcoes.naoExibirSaldo = v.trimmed() == u"S";
    // Emptied so that the first parameter's answer cannot be taken for the second's.
    v.clear();
    LeParametroEmpresa(ctx, QStringLiteral("MostrarItensKitnaSolict"), v);
    Opcoes.mostrarItensKit = v.trimmed() == u"S";
    Opcoes.tipoEmpresa.clear();
    Dataset &empresa = dados.Empresas();
    if (!empresa.active())
        empresa.open();
    // The company type stays empty when the row, the column or the value is lacking, and
    // NomeImpresso then prints plain names.
    if (!empresa.isEmpty())
        if (const Field *f = empresa.findField("TIPOEMPRESA"); f && !f->isNull())
            Opcoes.tipoEmpresa = f->asString().trimmed();
    Opcoes.semprontuario = QStringLiteral("0");
    if (const IniFile *ini = ctx.IniConfig())
        Opcoes.semprontuario = ini->readString(QStringLiteral("main"), QStringLiteral("semprontuario"), QStringLiteral("0")).trimmed();
}

// Only stores the request and builds the SQL; nothing is read until prepare(), and carrega binds
// :NUMERO. It may be called again on the same object for another request.
void TRelPV::Abre(qint64 numero, bool condensado)
{
    m_numero = numero;
    m_condensado = condensado;
    const QString lista = QStringLiteral("Pv2.CODIGO, P.A_NOME, P.codpublico, Pv2.FATOR, P.PRATELEIRA, P.ESTANTE, MEDIDAS.NOME");
    const QString de = QStringLiteral("FROM PV2 Pv2 LEFT JOIN PRODUTOS P ON P.NUMERO = Pv2.CODIGO\n"
                                      "LEFT JOIN MEDIDAS ON MEDIDAS.UNIDADE = P.COD_EMBALAGEM\n"
                                      "WHERE Pv2.NUMERO = :NUMERO");
    // FATOR is a grouping column, so quantities 3 and 2 of one product print as a single line of 5
    // only if their FATOR is equal, and as two lines otherwise. ORDER BY 2 means the second
    // selected column, the product name.
    PV2.setSelectSql(condensado ? QStringLiteral("SELECT ") + lista + QStringLiteral(", SUM(Pv2.QUANTIDADE) AS QUANTIDADE\n") + de
                                      + QStringLiteral("\nGROUP BY ") + lista + QStringLiteral("\nORDER BY 2")
                                : QStringLiteral("SELECT ") + lista + QStringLiteral(", Pv2.QUANTIDADE\n") + de
                                      + QStringLiteral("\nORDER BY P.A_NOME, Pv2.SEQUENCIA"));
    // Both forms return the same three columns, so carrega reads them alike. The grouping takes
    // kit and name together: a kit stored under two names gives two rows.
    PV3.setSelectSql(condensado ? QStringLiteral("SELECT KIT, NOMEKIT, CAST(SUM(QUANTIDADE) AS FLOAT) AS QUANTIDADE FROM PV3\n"
                                                 "WHERE NUMERO = :NUMERO GROUP BY KIT, NOMEKIT ORDER BY KIT")
                                : QStringLiteral("SELECT KIT, NOMEKIT, CAST(QUANTIDADE AS FLOAT) AS QUANTIDADE FROM PV3\n"
                                                 "WHERE NUMERO = :NUMERO ORDER BY KIT, SEQUENCIA"));
}

QString TRelPV::NomeImpresso(const QString &tipoEmpresa, const QString &codPublico, const QString &nome)
{
    // For type 4, code 123 and name Soro give 123 Soro; a blank code leaves the name alone, with
    // no leading blank.
    if (tipoEmpresa.trimmed() == u"4" && !codPublico.trimmed().isEmpty())
        return codPublico.trimmed() + u' ' + nome.trimmed();
    return nome.trimmed();
}

QString TRelPV::TituloColunas(bool naoExibirSaldo)
{
    // One label spans three columns, so the blanks inside the text place each word.
    return naoExibirSaldo ? QStringLiteral("Unidade           Solic.") : QStringLiteral("Unidade   Saldo   Solic.");
}

// Answers for the request loaded last, and gives 43 before any load. The 4 mm for a treatment are
// added by the band and not counted here.
double TRelPV::AlturaCabecalhoPedido() const
{
    return m_cab.comAtendimento ? 130 : 43;
}

// Reads the request row first, because its stock, attendance, treatment and date steer the later
// queries. For a request not found, these keys become 0 and the observation empty.
void TRelPV::carrega()
{
    if (ReportElement *e = element(QStringLiteral("w_TituloColunas")))
        e->text = TituloColunas(Opcoes.naoExibirSaldo);
    // A first height only, taken from the option; the band's own beforePrint replaces it with the
    // one that fits the request.
    if (m_bandaPedido)
        m_bandaPedido->height = (Opcoes.semprontuario != u"0" ? 42 : 130) * MmPorUnidade;
    // Closed first, so that a dataset still open from an earlier run is queried again with the new
    // number.
    for (Dataset *d : {&PV1, &PV2, &PV3}) {
        d->close();
        d->setParam(QStringLiteral("NUMERO"), m_numero);
        d->open();
    }
    // Starts blank, so a request without an attendance does not show the previous one's patient.
    m_cab = Cabecalho();
    m_observacao = PV1.isEmpty() ? QString() : Convert::toString(PV1.fieldByName("OBSERVACAO").value()).trimmed();
    const qint64 estoque = PV1.isEmpty() ? 0 : PV1.fieldByName("ESTOQUE").asLargeInt();
    const qint64 atendimento = PV1.isEmpty() ? 0 : PV1.fieldByName("CODIGOINT").asLargeInt();
    const qint64 tratamento = PV1.isEmpty() ? 0 : PV1.fieldByName("TRATAMENTO").asLargeInt();
    const QDateTime dataPedido = PV1.isEmpty() ? QDateTime() : PV1.fieldByName("DATA").value().toDateTime();
    {
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT A_NOME FROM ESTOQUE WHERE ESTOQUE = :E"));
        q.setParam(QStringLiteral("E"), estoque);
        m_cab.nomeEstoque = Convert::toString(q.singleValue()).trimmed();
    }
    {
        const qint64 autor = PV1.isEmpty() ? 0 : PV1.fieldByName("A_CODIGO1").asLargeInt();
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), autor);
        m_cab.usuario = Convert::toString(q.singleValue()).trimmed();
    }
    if (atendimento != 0) {
        Query q(m_fatura);
        // The inner join makes an attendance without a patient row count as not found, and the
        // header then prints short. A lacking insurer or physician only blanks its own line.
        q.setSql(QStringLiteral("SELECT CPS1.CODIGOCPS, PACIENTE.A_NOME, MEDICOS.A_NOME, CPS1.A_DATAFAT, CPS1.A_HORA,\n"
                                "CONVENIO.A_NOME, CPS1.PRINCIPAL FROM CPS1\n"
                                "JOIN PACIENTE ON PACIENTE.CODIGOPAC = CPS1.CODIGOPAC\n"
                                "LEFT JOIN CONVENIO ON CONVENIO.CONVENIO = CPS1.CONVENIO\n"
                                "LEFT JOIN MEDICOS ON MEDICOS.A_MEDICOS = CPS1.MEDRESP\n"
                                "WHERE CPS1.CODIGOCPS = :C"));
        q.setParam(QStringLiteral("C"), atendimento);
        q.open();
        if (!q.eof()) {
            m_cab.comAtendimento = true;
            m_cab.atendimento = Convert::toString(q.value(0)).trimmed();
            m_cab.paciente = Convert::toString(q.value(1)).trimmed();
            m_cab.medico = Convert::toString(q.value(2)).trimmed();
            m_cab.admissao = dataBr(q.value(3));
            m_cab.hora = horaBr(q.value(4));
            m_cab.convenio = Convert::toString(q.value(5)).trimmed();
            m_cab.principal = Convert::toString(q.value(6)).trimmed();
        }
        q.close();
        // The treatment must also be recorded in INTER2 for this attendance, or its line stays
        // empty and the band does not grow. If only the name is lacking, the number still prints.
        if (m_cab.comAtendimento && tratamento != 0) {
            Query t(m_fatura);
            t.setSql(QStringLiteral("SELECT T.NOME FROM INTER2 I LEFT JOIN TRATAMENTO T ON T.TRATAMENTO = I.TRATAMENTO\n"
                                    "WHERE I.CODIGOINT = :C AND I.TRATAMENTO = :T"));
            t.setParam(QStringLiteral("C"), atendimento);
            t.setParam(QStringLiteral("T"), tratamento);
            t.open();
            if (!t.eof()) {
                m_cab.comTratamento = true;
                m_cab.tratamento =
                    QString::number(tratamento) + QStringLiteral(" - ") + Convert::toString(t.value(0)).trimmed();
            }
        }
        if (m_cab.comAtendimento) {
            Query b(m_fatura);
            // Picks the bed held when the request was made, not the latest one: with stays begun
            // on the 8th and the 12th, a request of the 10th shows the one of the 8th.
            b.setSql(QStringLiteral("SELECT FIRST 1 A.A_NOME, L.A_NOME, I.LEITO FROM INTER4 I\n"
                                    "LEFT JOIN ALAS A ON A.A_ALA = I.A_ALA LEFT JOIN LEITOS L ON L.LEITO = I.LEITO\n"
                                    "WHERE I.CODIGOINT = :C AND I.DATA <= :D\n"
                                    "ORDER BY I.DATA DESC, I.DATAFIM DESC, I.HORAFIM DESC"));
            b.setParam(QStringLiteral("C"), atendimento);
            // The limit is the last second of the request's day, so a stay begun later that same
            // day still counts. Without a valid request date the current moment is used.
            b.setParam(QStringLiteral("D"), dataPedido.isValid() ? QDateTime(dataPedido.date(), QTime(23, 59, 59)) : QDateTime::currentDateTime());
            b.open();
            // A stay without a bed code prints as observation; with no stay at all the line is
            // left empty.
            if (!b.eof())
                m_cab.alaLeito =
                    b.value(2).isNull() || Convert::toInt64(b.value(2)) == 0
                        ? QStringLiteral("Leito de Observação")
                        : Convert::toString(b.value(0)).trimmed() + u',' + Convert::toString(b.value(1)).trimmed();
        }
    }

    // Items and kits share one running number; lines of quantity 0 are left out and take none.
    m_linhas.clear();
    // Raised only as a row is added, after the zero test: items of 2, 0 and 1 take numbers 1 and
    // 2, and the first kit takes 3.
    int numero = 0;
    bool zebra = false;
    for (PV2.first(); !PV2.eof(); PV2.next()) {
        const Decimal q = PV2.fieldByName("QUANTIDADE").asDecimal();
        if (q == Decimal())
            continue;
        const qint64 produto = PV2.fieldByName("CODIGO").asLargeInt();
        QString saldo;
        // Looked up once per printed item, and skipped when balances are hidden. Halves round away
        // from zero, so 1.2345 becomes 1.235 and -1.2345 becomes -1.235.
        if (!Opcoes.naoExibirSaldo)
            saldo = SaldoDocumento::Saldo(m_zelva, produto, static_cast<int>(estoque))
                        .rounded(3, Decimal::Rounding::HalfAwayFromZero)
                        .toString();
        m_linhas.addRow(
            {QStringLiteral("Produtos Individuais"), ++numero, produto,
             NomeImpresso(Opcoes.tipoEmpresa, Convert::toString(PV2.fieldByName("codpublico").value()).trimmed(),
                          Convert::toString(PV2.fieldByName("A_NOME").value()).trimmed()),
             Convert::toString(PV2.fieldByName("NOME").value()).trimmed(), saldo, q.toString(), zebra});
        zebra = !zebra;
    }
    // Restarted so that the kits, like the items, begin with a white line; it flips only on rows
    // really added.
    zebra = false;
    m_textoKits.clear();
    QList<qint64> kits;
    for (PV3.first(); !PV3.eof(); PV3.next()) {
        const Decimal q = PV3.fieldByName("QUANTIDADE").asDecimal();
        const qint64 kit = PV3.fieldByName("KIT").asLargeInt();
        // Uncondensed lines can repeat a kit; noting each code once keeps its contents from being
        // listed again.
        if (!kits.contains(kit))
            kits << kit;
        if (q == Decimal())
            continue;
        m_linhas.addRow({QStringLiteral("Kits de Produtos"), ++numero, kit,
                         Convert::toString(PV3.fieldByName("NOMEKIT").value()).trimmed(), QString(), QString(),
                         q.toString(), zebra});
        zebra = !zebra;
    }
    // The heading's 10, 30, 10 and 30 characters match the rows' 10, 30, 8 and 30 with a blank
    // between them: in both, the name starts after 11 characters and the quantity ends at the
    // 50th.
    if (Opcoes.mostrarItensKit && !kits.isEmpty()) {
        m_textoKits << CompletaDireita(QStringLiteral("Codigo: "), 10) + CompletaDireita(QStringLiteral(" Nome: "), 30)
                           + QStringLiteral("      Qtd: ").left(10) + CompletaDireita(QStringLiteral(" Descrição Kit"), 30);
        for (qint64 kit : kits) {
            Query k(m_fatura);
            // These are the contents as defined for one kit, not multiplied by the quantity
            // requested. The left joins keep an entry whose product or kit name is lacking.
            k.setSql(QStringLiteral("SELECT P2.CODIGO, M.A_NOME, P2.QUANTIDADE, P1.NOME FROM PACOTE2 P2\n"
                                    "LEFT JOIN MATMED M ON M.CODIGOMM = P2.CODIGO LEFT JOIN PACOTE1 P1 ON P1.PACOTE = P2.PACOTE\n"
                                    "WHERE P2.PACOTE = :K ORDER BY M.A_NOME"));
            k.setParam(QStringLiteral("K"), kit);
            for (k.open(); !k.eof(); k.next())
                m_textoKits << CompletaDireita(Convert::toString(k.value(0)).trimmed().left(10), 10) + u' '
                                   + CompletaDireita(Convert::toString(k.value(1)).trimmed().left(30), 30) + u' '
                                   + CompletaEsquerda(Convert::toDecimal(k.value(2)).toString(), 8) + u' '
                                   + CompletaDireita(Convert::toString(k.value(3)).trimmed().left(30), 30);
        }
    }
    // Back to the first row, where the detail band has to start.
    m_linhas.first();
}
