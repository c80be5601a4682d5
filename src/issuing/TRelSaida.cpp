/*
 * Composes the delivery note of an exit: page header, main data, products, kits and a summary with
 * an optional receipt. The constructor lays everything out once, with texts that are fetched when
 * their band prints. Abre only records the exit and chooses detailed or condensed rows, so it has
 * to come before the run. Each run's beforePrint clears what the last one accumulated, binds the
 * exit's number and opens the datasets; preparaLinha then readies each product row, the kits go on
 * with the same row counter, and afterPrint closes the datasets.
 */
#include "issuing/TRelSaida.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"

TRelSaida::TRelSaida(Transaction &tr, TDados *dados)
    : Saida1(tr), Saida2(tr), SaidaResumo(tr), Saida3(tr), m_zelva(tr), m_dados(dados), m_linhas(Saida2),
      m_resumo(SaidaResumo), m_kits(Saida3), m_mobilia(*this, dados)
{
    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida2.setObjectName(QStringLiteral("Saida2"));
    SaidaResumo.setObjectName(QStringLiteral("SaidaResumo"));
    Saida3.setObjectName(QStringLiteral("Saida3"));
    for (Dataset *d : {&Saida1, &Saida2, &SaidaResumo, &Saida3})
        d->setReadOnly(true);
    // The inner join gives a header row only when the exit's cost centre exists in CCUSTO.
    Saida1.setSelectSql(QStringLiteral(
        "SELECT Saida1.CCUSTO, Saida1.CODSAIDA, Saida1.CLIFOR, Saida1.CODIGOINT, Saida1.DATA, Saida1.HORA, Saida1.PEDIDO,\n"
        "Saida1.CODIGO, CCusto.A_NOME, Saida1.TRATAMENTO, Saida1.OBSERVACAO, Saida1.TIPOSAIDA, Saida1.STOK, Saida1.PRESCRICAO\n"
        "FROM SAIDA1 Saida1 INNER JOIN CCUSTO CCusto ON (CCusto.CCUSTO = Saida1.CCUSTO)\n"
        "WHERE Saida1.CODSAIDA=:CODSAIDA"));
    // A product without a packing unit still prints (with an empty unit): a delivery note that
    // silently drops a line would not match what left the shelf.
    Saida2.setSelectSql(QStringLiteral(
        "SELECT S2.SEQUENCIA, S2.CODIGOMM, P.A_NOME, P.CODPUBLICO, S2.QUANTIDADE, M.NOME AS MEDIDA, S2.CODIGOBARRA,\n"
        "S2.LOTE, S2.VALIDADE, S2.ESTANTE, S2.PRATELEIRA, S2.CUSTO\n"
        "FROM SAIDA2 S2 INNER JOIN PRODUTOS P ON (P.NUMERO = S2.CODIGOMM)\n"
        "LEFT JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM)\n"
        "WHERE S2.CODSAIDA = :CODSAIDA AND (S2.LOTE IS NULL OR S2.LOTE <> 'Não Dispensar')\n"
        "ORDER BY S2.SEQUENCIA"));
    // Each grouped row carries its own unit, kit marker, location and valued quantity, so that
    // the condensed note describes and values every row by its own lines.
    SaidaResumo.setSelectSql(QStringLiteral(
        "SELECT S2.CODIGOMM, P.A_NOME, P.CODPUBLICO, S2.LOTE, S2.VALIDADE, SUM(S2.QUANTIDADE) AS QUANTIDADE,\n"
        "MAX(M.NOME) AS MEDIDA,\n"
        "MAX(CASE WHEN S2.CODIGOBARRA STARTING WITH 'KIT' THEN S2.CODIGOBARRA ELSE '' END) AS CODIGOBARRA,\n"
        "MAX(S2.ESTANTE) AS ESTANTE, MAX(S2.PRATELEIRA) AS PRATELEIRA,\n"
        "SUM(CASE WHEN S2.CUSTO > 0 THEN S2.QUANTIDADE * S2.CUSTO ELSE 0 END) AS VALOR,\n"
        "SUM(CASE WHEN S2.CUSTO > 0 THEN S2.QUANTIDADE ELSE 0 END) AS QTDVALOR\n"
        "FROM SAIDA2 S2 INNER JOIN PRODUTOS P ON (P.NUMERO = S2.CODIGOMM)\n"
        "LEFT JOIN MEDIDAS M ON (M.UNIDADE = P.COD_EMBALAGEM)\n"
        "WHERE S2.CODSAIDA = :CODSAIDA\n"
        "GROUP BY S2.CODSAIDA, S2.CODIGOMM, P.A_NOME, P.CODPUBLICO, S2.LOTE, S2.VALIDADE\n"
        "ORDER BY P.A_NOME"));
    // SEQUENCIA keeps the kits in a fixed order, which matters because the printed number comes
    // from a counter and not from the row.
    Saida3.setSelectSql(QStringLiteral("SELECT SEQUENCIA, KIT, QUANTIDADE, CODIGOBARRA FROM SAIDA3\n"
                                       "WHERE CODSAIDA = :CODSAIDA ORDER BY SEQUENCIA"));

    title = MobiliaRelatorio::TituloPadrao;
    page.paper = PaperSize::Letter;
    // Taken once, here, from the page as it stands; positions built on w do not follow a later
    // change of paper or margins.
    const double w = page.contentRect().width();
    // Keeps a pointer to the string and reads it at print time. Copying the string here would
    // freeze the empty text that it has during construction.
    const auto texto = [](QString *campo) {
        return [campo](const PrintContext &) -> QVariant { return *campo; };
    };
    // The column is looked up when the band prints. Only the pointer to its name is kept, so the
    // name must outlive the report, as a string literal does.
    const auto valor = [this](const char *campo) {
        return [this, campo](const PrintContext &) -> QVariant { return s1(campo); };
    };

    // Page header: the company, the exit's number and barcode, the title and the stock unit.
    ReportBand &topo = pageHeader(44);
    m_mobilia.BlocoEmpresa(topo, QStringLiteral("Nota de Entrega de Produtos"));
    topo.label(QStringLiteral("Nº"), {w - 80, 33, 7, 5}).bold();
    topo.expression(valor("CODSAIDA"), {w - 73, 33, 25, 5}).bold().named(QStringLiteral("w_NumeroSaida"));
    // Made with no text; beforePrint finds it by name and gives it the exit's number on each run.
    topo.barcode(BarcodeType::Code128A, QString(), {w - 45, 31, 45, 11}).named(QStringLiteral("QRBarcode1"));
    topo.label(QStringLiteral("Unid. Estoque:"), {0, 33, 26, 5}).bold();
    topo.expression(valor("STOK"), {26, 33, 8, 5});
    topo.expression(texto(&m_nomeEstoque), {34, 33, 80, 5});

    // The exit's main data, one band per exit.
    detail(nullptr, 42);
    // The band has no row source, so it prints once; the products and kits hang below it as
    // sub-details.
    ReportBand &d = detail().band();
    d.label(QStringLiteral("Dados Principais do Pedido"), {0, 1, w, 5}).bold().fill(MobiliaRelatorio::Prata());
    // Left edges of the first value, the second caption and the second value. The first value is
    // 118 - 40 - 2 = 76 wide, which leaves a gap of 2 before the second caption.
    const double c1 = 40, c2 = 118, c3 = 145;
    // Lays one row of up to two caption and value pairs. An empty second caption or an empty
    // second function leaves the right half out. It captures the constructor's locals by
    // reference, so it must not be kept for use at print time; the value functions passed to it
    // are moved into the elements and do live on.
    const auto linha = [&](double y, const QString &r1, ValueFunction v1, const QString &r2, ValueFunction v2,
                           const char *n1 = "", const char *n2 = "") {
        d.label(r1, {0, y, c1, 4.5});
        d.expression(std::move(v1), {c1, y, c2 - c1 - 2, 4.5}).named(QString::fromLatin1(n1));
        if (!r2.isEmpty())
            d.label(r2, {c2, y, c3 - c2, 4.5});
        if (v2)
            d.expression(std::move(v2), {c3, y, w - c3, 4.5}).named(QString::fromLatin1(n2));
    };
    linha(7, QStringLiteral("Centro de Custo....:"), [this](const PrintContext &) -> QVariant {
        return Convert::toString(s1("CCUSTO")) + QStringLiteral(" - ") + Convert::toString(s1("A_NOME")).trimmed();
    }, QStringLiteral("Tipo de Saida:"), texto(&m_tipoSaida), "w_CCusto", "w_TipoSaida");
    // Attendance 0 means there is none and prints empty instead of "0 - "; attendance 512 prints
    // as "512 - " and the patient's name.
    linha(11.5, QStringLiteral("Atendimento........:"), [this](const PrintContext &) -> QVariant {
        const qint64 at = Convert::toInt64(s1("CODIGOINT"));
        return at == 0 ? QString() : QString::number(at) + QStringLiteral(" - ") + m_paciente;
    }, QStringLiteral("Convênio:"), texto(&m_convenio), "w_Paciente", "w_Convenio");
    // Passes no second pair, so this row has only its left half.
    linha(16, QStringLiteral("Prof. Responsável.:"), texto(&m_medico), QString(), {}, "w_Medico");
    // Without an admission date the whole text is dropped, so the word before the hour never
    // stands alone. The discharge row does the same.
    linha(20.5, QStringLiteral("Data de Admissão...:"), [this](const PrintContext &) -> QVariant {
        return m_admissao.isEmpty() ? QString() : m_admissao + QStringLiteral(" às: ") + m_horaAdmissao;
    }, QStringLiteral("Cod. Principal:"), texto(&m_principal), "w_Admissao", "w_Principal");
    // Sits on the admission row, inside the width of its first value: that text starts at 40 and
    // would run into this one if it reached past 85.
    d.expression(texto(&m_rotuloPedido), {85, 20.5, 32, 4.5}).named(QStringLiteral("w_RotuloPedido"));
    linha(25, QStringLiteral("Data de Alta.......:"), [this](const PrintContext &) -> QVariant {
        return m_alta.isEmpty() ? QString() : m_alta + QStringLiteral(" às: ") + m_horaAlta;
    }, QStringLiteral("Solicitante...:"), texto(&m_solicitante), "w_Alta", "w_NomeUsuarioPed");
    linha(29.5, QStringLiteral("Data da Entrega....:"), [this](const PrintContext &) -> QVariant {
        const QVariant dt = s1("DATA"), hr = s1("HORA");
        if (dt.isNull())
            return QString();
        return dt.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às: ")
               + hr.toDateTime().time().toString(QStringLiteral("hh:mm"));
    }, QStringLiteral("Tratamento:"), texto(&m_tratamento), "w_Entrega", "w_Tratamento");
    // The caption is an expression too, because its wording can change from one exit to the next.
    d.expression(texto(&m_rotuloLeito), {0, 34, c1, 4.5}).named(QStringLiteral("w_RotuloLeito"));
    d.expression(texto(&m_leito), {c1, 34, w - c1, 4.5}).named(QStringLiteral("w_Leito"));

    // Products: headings, the request's items not served, the lines.
    m_produtos = &detail().addSubDetail(&m_linhas, 4.5);
    // m_produtos stays at hand because Abre changes the band's row source between prints.
    m_produtos->printIfEmpty = false;
    ReportBand &cab = m_produtos->header(7);
    cab.label(QStringLiteral("Produtos Individuais"), {0, 0.5, 60, 3}).bold().fontSize(7);
    cab.label(QStringLiteral("Nº"), {0, 3, 8, 4}).bold();
    cab.label(QStringLiteral("Codigo"), {8, 3, 16, 4}).bold();
    cab.label(QStringLiteral("Descrição/Localização"), {25, 3, 105, 4}).bold();
    cab.label(QStringLiteral("Unidade"), {131, 3, 22, 4}).bold();
    cab.label(QStringLiteral("Pedido**"), {153, 3, 17, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saida"), {171, 3, 17, 4}).bold().alignRight();
    m_mobilia.ColoreComCorRelatorio(cab);
    // The unserved items form a child of the headings band, so they come between the headings and
    // the first product line.
    m_pendentesBanda = &cab.child(20);
    m_pendentesBanda->expression([this](const PrintContext &) -> QVariant { return m_pendentes.join(u'\n'); },
                                 {0, 0, w, 4})
        .wrap()
        .fontFamily(QStringLiteral("Courier New"))
        .fontSize(8)
        .named(QStringLiteral("w_Pendentes"));
    // The height is set both ways on each print. The report is reused, and a band shrunk to 0 for
    // one exit has to grow back to 20 for the next.
    m_pendentesBanda->beforePrint = [this](ReportBand &b, bool &) { b.height = m_pendentes.isEmpty() ? 0 : 20; };

    ReportBand &p = m_produtos->band();
    p.expression([this](const PrintContext &) -> QVariant { return m_numero; }, {0, 0, 8, 4}).named(QStringLiteral("w_Numero1"));
    p.field(QStringLiteral("CODIGOMM"), {8, 0, 16, 4}).named(QStringLiteral("QRDBText18"));
    p.expression(texto(&m_descricao), {25, 0, 105, 4}).wrap().named(QStringLiteral("w_Nome"));
    p.field(QStringLiteral("MEDIDA"), {131, 0, 22, 4}).named(QStringLiteral("w_Medida"));
    p.expression(texto(&m_pedidoLinha), {153, 0, 17, 4}).alignRight().named(QStringLiteral("w_pedido"));
    p.expression(texto(&m_saidaLinha), {171, 0, 17, 4}).alignRight().named(QStringLiteral("w_Quantidade"));
    p.shape(ShapeKind::Rectangle, {w - 3, 0.5, 2.6, 3.5}).fill(Qt::red).named(QStringLiteral("w_MarcaKit"));
    // preparaLinha has to run first: the row's expressions read the strings through pointers, and
    // the kit marker depends on m_itemKit for the current row. The marker is set to shown or
    // hidden on every row, or it would keep the state of the row before.
    p.beforePrint = [this](ReportBand &b, bool &) {
        preparaLinha();
        if (ReportElement *m = b.element(QStringLiteral("w_MarcaKit")))
            m->visible = m_itemKit;
    };

    // Kits, numbered after the products.
    DataBand &kits = detail().addSubDetail(&m_kits, 4.5);
    // An exit without kits prints no kit section.
    kits.printIfEmpty = false;
    ReportBand &ck = kits.header(8);
    ck.label(QStringLiteral("KIT de Produtos"), {0, 0.5, 90, 3.5}).bold().fontSize(7).named(QStringLiteral("w_TituloKits"));
    ck.label(QStringLiteral("Nº"), {0, 4, 8, 4}).bold();
    ck.label(QStringLiteral("Codigo"), {8, 4, 16, 4}).bold();
    ck.label(QStringLiteral("Descrição"), {25, 4, 140, 4}).bold();
    ck.label(QStringLiteral("Saida"), {171, 4, 17, 4}).bold().alignRight();
    m_mobilia.ColoreComCorRelatorio(ck);
    ReportBand &k = kits.band();
    k.expression([this](const PrintContext &) -> QVariant { return m_numero; }, {0, 0, 8, 4}).named(QStringLiteral("w_NumeroKit"));
    k.field(QStringLiteral("KIT"), {8, 0, 16, 4}).named(QStringLiteral("w_CodigoKit"));
    // Runs one query per kit row, on the billing transaction and not on the one that holds the
    // exit. When there is no such transaction the name stays empty and the kit still prints with
    // its code and quantity.
    k.expression([this](const PrintContext &c) -> QVariant {
        Transaction *f = fatura();
        if (!f)
            return QString();
        Query q(*f);
        q.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :PACOTE"));
        q.setParam(QStringLiteral("PACOTE"), Convert::toInt64(c.value(QStringLiteral("KIT"))));
        return Convert::toString(q.singleValue()).trimmed();
    }, {25, 0, 140, 4}).named(QStringLiteral("w_NomeKit"));
    k.field(QStringLiteral("QUANTIDADE"), {171, 0, 17, 4}).alignRight().named(QStringLiteral("w_QuantidadeKit"));
    // The counter is not reset between products and kits. If it stands at 5 after the last
    // product, the first kit prints 6.
    k.beforePrint = [this](ReportBand &, bool &) { ++m_numero; };

    // Summary: observation, legend, the request's items not served and the receipt.
    ReportBand &fim = summary(22);
    fim.line(QLineF(0, 0.5, w, 0.5));
    fim.label(QStringLiteral("Observação:"), {0, 1.5, 22, 4}).bold();
    fim.expression(texto(&m_observacao), {22, 1.5, w - 22, 4}).wrap().named(QStringLiteral("w_Observacao"));
    fim.shape(ShapeKind::Rectangle, {0, 7, 2.6, 3.5}).fill(Qt::red);
    fim.label(QStringLiteral("-Itens Dispensados contidos em KITs"), {3.5, 6.5, 70, 4}).fontSize(7);
    // The text is a starting value; Abre replaces it according to the kind of print.
    fim.label(QStringLiteral(" *   -  Impressão Normal"), {75, 6.5, 50, 4}).fontSize(7).named(QStringLiteral("w_TipoImpressao"));
    fim.label(QStringLiteral("* *   -  Pedido realizado por uma pessoa"), {126, 6.5, w - 126, 4}).fontSize(7);
    // Reads m_obs when the summary prints, which lets the receipt be added as late as the band's
    // own beforePrint.
    fim.expression(texto(&m_obs), {0, 12, w, 4}).wrap().fontSize(8).fontFamily(QStringLiteral("Courier New")).named(QStringLiteral("w_OBS"));
    ReportBand &assinaturas = fim.child(16);
    const double terco = w / 3;
    // Three equal thirds, each with a rule that stops 5 short of both its ends. With w at 180 a
    // third is 60, so the rules run from 5 to 55, 65 to 115 and 125 to 175, with the captions
    // centred beneath.
    for (int i = 0; i < 3; ++i) {
        const QString rotulo[] = {QStringLiteral("Data"), QStringLiteral("Distribuição"), QStringLiteral("Solicitante")};
        assinaturas.line(QLineF(i * terco + 5, 10, (i + 1) * terco - 5, 10));
        assinaturas.label(rotulo[i], {i * terco, 11, terco, 4}).alignCenter();
    }
    m_mobilia.Rodape(QStringLiteral("RelSaida"), MobiliaRelatorio::CorRodape::CorRelatorio);

    // Starts every run from nothing. The report object is kept between prints, so without these
    // resets a second print would carry on the receipt's text and value and the row numbers of the
    // first.
    beforePrint = [this](Report &r) {
        wMemoProdVenda.clear();
        wValor = 0;
        m_numero = 0;
        m_obs.clear();
        // The header is closed before its parameter changes and then opened again, so it is read
        // afresh from the database.
        Saida1.close();
        Saida1.setParam(QStringLiteral("CODSAIDA"), m_codsaida);
        Saida1.open();
        // All three are closed and bound whatever the mode, so nothing from the previous exit
        // stays open.
        for (Dataset *ds : {&SaidaResumo, &Saida2, &Saida3}) {
            ds->close();
            ds->setParam(QStringLiteral("CODSAIDA"), m_codsaida);
        }
        // The grouped query runs only for a condensed print, while Saida2 is opened in both modes.
        if (m_condensado)
            SaidaResumo.open();
        Saida2.open();
        Saida3.open();
        // Comes after the datasets are open and before any band prints, since the bands read the
        // strings as they print.
        leCabecalho();
        lePendentes();
        if (ReportElement *b = r.element(QStringLiteral("QRBarcode1")))
            b->text = Convert::toString(s1("CODSAIDA"));
        // Exit type "8" has its own title. The other branch writes the ordinary one back, or a
        // reused report would keep the title of an earlier type 8 exit.
        if (ReportElement *t = r.element(QStringLiteral("w_TituloKits")))
            t->text = Convert::toString(s1("TIPOSAIDA")) == QStringLiteral("8")
                          ? QStringLiteral("KIT de Produtos para Manipulação")
                          : QStringLiteral("KIT de Produtos");
    };
    // The receipt is composed once the lines have been valued, before the summary prints.
    fim.beforePrint = [this](ReportBand &, bool &) {
        // Needs both the Recibo switch and some collected product text; blank text counts as none,
        // so no empty receipt is printed.
        if (!Recibo || wMemoProdVenda.trimmed().isEmpty())
            return;
        const QDate data = s1("DATA").toDateTime().date();
        // Appends to what m_obs already holds: after existing text the receipt follows three line
        // breaks, and two when there is none. beforePrint cleared m_obs, so the receipt appears
        // once per run.
        m_obs += (m_obs.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("\n\n")
                 + TextoRecibo(wMemoProdVenda, wValor, Convert::toString(s1("A_NOME")).trimmed(), data);
    };
    // Only the datasets are closed. The exit's number and the chosen mode stay, so preparing the
    // report again without another Abre prints the same note from fresh data.
    afterPrint = [this](Report &) {
        SaidaResumo.close();
        Saida3.close();
        Saida2.close();
        Saida1.close();
    };
}

TRelSaida::~TRelSaida() = default;

// Touches no database; the rows are read when the run begins. Both row sources offer CODIGOMM and
// MEDIDA under the same names, which is why one band layout serves the detailed and the condensed
// note.
void TRelSaida::Abre(qint64 codsaida, bool condensado)
{
    m_codsaida = codsaida;
    m_condensado = condensado;
    m_produtos->source = condensado ? &m_resumo : &m_linhas;
    if (ReportElement *e = element(QStringLiteral("w_TipoImpressao")))
        e->text = condensado ? QStringLiteral("* Impressão Condensada") : QStringLiteral("* Impressão Normal");
}

void TRelSaida::AlturaDetalhe(double mm)
{
    ReportBand &d = detail().band();
    d.height = mm;
    for (const auto &el : d.elements())
        el->visible = el->rect.top() < mm;
}
