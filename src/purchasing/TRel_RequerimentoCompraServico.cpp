/*
 * Prints a full-page form for each purchase order made from one quotation, or a single form when
 * it has none yet. The constructor places every caption, box and empty named text once; nothing is
 * known of the data at that point. A run loads the company's data and opens the query for
 * NumPedido, calcula completes each row with names and counts, and preencheFormulario writes the
 * row into the named elements just before its page prints. The element names are the link between
 * layout and filling, so both sides must change together.
 */
#include "purchasing/TRel_RequerimentoCompraServico.h"

#include "data/Field.h"

#include <QImage>

namespace {

const QString Titulo = QStringLiteral("REQUERIMENTO DE COMPRA/CONTRATAÇÃO DE SERVIÇOS RC/RS ");

// The left join on pc1 gives one row for each order of the quotation and still one row when there
// is none; then the counts compare with null and the three flags are 0. RC and RS can both be 1,
// for an order with products and services. ParceladoImediato needs more than one pc3 row: one row
// gives 0, two give 1.
const QString SelectPedido = QStringLiteral(
    "select pedido.ccusto, pedido.codigo, pc1.dataentr, pc1.total, pedido.numero, pedido.data, pc1.pag,\n"
    " pedido.numero_requerimento, pc1.numero as pedido, cadastro.nome,\n"
    " case when (select count(*) from pc2 where pc2.pedidopc = pc1.numero) > 0 then 1 else 0 end RC,\n"
    " case when (select count(*) from pc_servicos where pc_servicos.pedidopc = pc1.numero) > 0 then 1 else 0 end RS,\n"
    " case when (select count(*) from pc3 where pc3.numero = pc1.numero) > 1 then 1 else 0 end ParceladoImediato\n"
    "from pedido\n"
    "left join pc1 on (pc1.cotacao = pedido.numero)\n"
    "left join cadastro on (pc1.clifor = cadastro.fornecedor)\n"
    "where pedido.numero = :numero\n"
    "order by pc1.numero");

// An empty text whose name is the key by which it is filled in at print time.
ReportElement &texto(ReportBand &banda, const QString &nome, const QRectF &onde)
{
    return banda.label(QString(), onde).named(nome);
}

// The "X" is laid over the box as an element of its own, named "X_" plus `nome`, so that ticking
// means making it visible. Each `nome` needs an entry in the list at the end of
// preencheFormulario.
void caixa(ReportBand &banda, const char *nome, double x, double y, const QString &rotulo, double largura = 70)
{
    banda.shape(ShapeKind::Rectangle, {x, y, 3.5, 3.5});
    banda.label(QStringLiteral("X"), {x, y - 0.2, 3.5, 3.8}).named(QStringLiteral("X_") + QLatin1String(nome)).bold().alignCenter();
    banda.label(rotulo, {x + 5, y - 0.2, largura, 4});
}

} // namespace

// The user lookup runs on the `fatura` transaction; the form's query and the other lookups run on
// `zelva`.
TRel_RequerimentoCompraServico::TRel_RequerimentoCompraServico(Transaction &zelva, Transaction &fatura, TDados *dados)
    : Pedido(zelva), m_zelva(zelva), m_usuario(fatura), m_fonte(Pedido), m_mobilia(*this, dados)
{
    title = Titulo;
    Pedido.setObjectName(QStringLiteral("Pedido"));
    Pedido.setSelectSql(SelectPedido);
    Pedido.setReadOnly(true);
    Pedido.addField(QStringLiteral("DATAENTR")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Pedido.addField(QStringLiteral("TOTAL")).setDisplayFormat(QStringLiteral("#,##0.00"));
    for (const char *c : {"Funcionario", "FuncaoMatricula", "CCustosNome"})
        Pedido.addCalculatedField(QLatin1String(c), FieldType::String, 100);
    for (const char *c : {"FormaColeta", "MatPermanente", "MatConsumo"})
        Pedido.addCalculatedField(QLatin1String(c), FieldType::Integer);
    Pedido.onCalcFields.add([this](Dataset &d) { calcula(d); });
    m_usuario.setSql(QStringLiteral("select a_nome, funcao, matricula from usuarios where codigo = :CODIGO"));

    montaFormulario();

    beforePrint = [this](Report &) {
        // The form and the page footer both read this copy, so it must be filled before the first
        // page; loading it here lets each run pick up changed company data.
        m_empresa = m_mobilia.DadosEmpresa();
        Pedido.close();
        Pedido.setParam(QStringLiteral("numero"), NumPedido);
        Pedido.open();
    };
    afterPrint = [this](Report &) { Pedido.close(); };
}

// Gives, for example, "Rua A, 10, Centro - Recife - PE". The separators are fixed, so a blank part
// does not remove the ones around it.
QString TRel_RequerimentoCompraServico::Endereco(const MobiliaRelatorio::Empresa &e)
{
    return e.Endereco.trimmed() + QStringLiteral(", ") + e.Numero.trimmed() + QStringLiteral(", ") + e.Bairro.trimmed()
           + QStringLiteral(" - ") + e.Cidade.trimmed() + QStringLiteral(" - ") + e.UF.trimmed();
}

// `sql` must contain the parameter :NUMERO, and its first column is the result, 0 when no row
// comes back. Counting is by quotation and not by order, so all forms of one run get the same
// figures.
qint64 TRel_RequerimentoCompraServico::conta(const QString &sql)
{
    Query q(m_zelva);
    q.setSql(sql);
    q.setParam(QStringLiteral("NUMERO"), NumPedido);
    q.open();
    return q.eof() ? 0 : q.field(0).asLargeInt();
}

// Runs for each row of the query. A null or unknown user or cost centre leaves the texts empty and
// the form still prints.
void TRel_RequerimentoCompraServico::calcula(Dataset &d)
{
    QString funcionario, funcao;
    const Field &codigo = d.fieldByName("CODIGO");
    if (!codigo.isNull()) {
        m_usuario.close();
        m_usuario.setParam(QStringLiteral("CODIGO"), codigo.value());
        m_usuario.open();
        if (!m_usuario.eof()) {
            funcionario = m_usuario.fieldByName("A_NOME").asString().trimmed();
            funcao = m_usuario.fieldByName("FUNCAO").asString().trimmed() + QStringLiteral(" - ")
                     + m_usuario.fieldByName("MATRICULA").asString();
        }
        m_usuario.close();
    }
    // Cut to the 100 characters with which the calculated fields were created.
    d.fieldByName("Funcionario").setAsString(funcionario.left(100));
    d.fieldByName("FuncaoMatricula").setAsString(funcao.left(100));

    QString ccusto;
    const Field &cc = d.fieldByName("CCUSTO");
    if (!cc.isNull()) {
        Query q(m_zelva);
        q.setSql(QStringLiteral("select a_nome from ccusto where ccusto = :CCUSTO"));
        q.setParam(QStringLiteral("CCUSTO"), cc.value());
        q.open();
        if (!q.eof())
            ccusto = q.field(0).asString().trimmed();
    }
    d.fieldByName("CCustosNome").setAsString(ccusto.left(100));

    // Counts the different suppliers linked to the quotation's products. A null or blank link type
    // is taken as 'P'. The form later turns 0 into "Sem Coleta", 1 into "Simples" and 2 or more
    // into "Composta".
    d.fieldByName("FormaColeta")
        .setAsInteger(conta(QStringLiteral("select count(distinct vinculo.fornecedor) from pedidoitem\n"
                                           "inner join vinculo on (pedidoitem.codigomm = vinculo.produto)\n"
                                           "where pedidoitem.pedido = :NUMERO\n"
                                           "and coalesce(nullif(trim(vinculo.tipo), ''), 'P') = 'P'")));
    // Ends in "and " on purpose: each of the two uses below appends its own condition.
    const QString produtos = QStringLiteral("select count(produtos.numero) from produtos\n"
                                            "inner join pedidoitem on (pedidoitem.codigomm = produtos.numero)\n"
                                            "where pedidoitem.pedido = :NUMERO and ");
    d.fieldByName("MatPermanente")
        .setAsInteger(conta(produtos + QStringLiteral("produtos.imobilizado = 'S'")) > 0 ? 1 : 0);
    // A product with no value in `imobilizado` counts as consumption material. A quotation that
    // mixes both kinds gets both flags.
    d.fieldByName("MatConsumo")
        .setAsInteger(conta(produtos + QStringLiteral("coalesce(produtos.imobilizado, 'N') = 'N'")) > 0 ? 1 : 0);
}

void TRel_RequerimentoCompraServico::montaFormulario()
{
    const QRectF area = page.contentRect();
    const double largura = area.width();
    const double rodape = 10;

    ReportBand &pe = pageFooter(rodape);
    pe.line(QLineF(0, 0.5, largura, 0.5));
    texto(pe, QStringLiteral("RodapeNome"), {0, 1.5, largura, 4}).bold().alignCenter().fontSize(8);
    texto(pe, QStringLiteral("RodapeEndereco"), {0, 5.5, largura, 4}).alignCenter().fontSize(7);
    // Filled at print time because m_empresa is still empty while the layout is built.
    pe.beforePrint = [this](ReportBand &b, bool &) {
        b.element(QStringLiteral("RodapeNome"))->text = m_empresa.RazaoSocial;
        b.element(QStringLiteral("RodapeEndereco"))->text = Endereco(m_empresa);
    };

    // The band takes all the height the footer leaves, so each row of the query fills a page of
    // its own.
    ReportBand &f = detail(&m_fonte, area.height() - rodape).band();
    f.image(QImage(), {0, 0, 28, 18}).named(QStringLiteral("LOGO")).stretched();
    f.label(Titulo, {30, 2, largura - 60, 12}).wrap(false).bold().fontSize(12).alignCenter();
    texto(f, QStringLiteral("Numero"), {largura - 28, 0, 28, 5}).bold().alignRight();
    texto(f, QStringLiteral("Requerimento"), {30, 15, largura - 60, 5}).bold().alignCenter();
    f.line(QLineF(0, 21, largura, 21), 0.3);

    caixa(f, "RC", 10, 24, QStringLiteral("COMPRA RC "));
    caixa(f, "RS", 100, 24, QStringLiteral("CONTRATAÇÃO DE SERVIÇOS RS"));
    caixa(f, "Consumo", 0, 32, QStringLiteral("1. MATERIAL DE CONSUMO"), 55);
    caixa(f, "Servicos", 65, 32, QStringLiteral("CONTRATAÇÃO DE SERVIÇOS"), 55);
    caixa(f, "Permanente", 130, 32, QStringLiteral("MATERIAL PERMANENTE"), 55);

    // The value starts 1 after its caption and takes the rest of the width: a caption of 12 puts
    // it at 13, with a width of largura - 13.
    auto linha = [&f, largura](const QString &rotulo, const char *nome, double y, double wRotulo) {
        f.label(rotulo, {0, y, wRotulo, 5}).bold();
        texto(f, QLatin1String(nome), {wRotulo + 1, y, largura - wRotulo - 1, 5});
    };
    linha(QStringLiteral("PARA:"), "Para", 40, 12);
    texto(f, QStringLiteral("De"), {0, 46, 80, 5}).bold();
    linha(QStringLiteral("2. Requisitante:"), "Funcionario", 53, 30);
    linha(QStringLiteral("2.1. Função/Matrícula:"), "FuncaoMatricula", 59, 40);
    linha(QStringLiteral("3. Fornecedor:"), "Fornecedor", 65, 27);
    f.label(QStringLiteral("3.1. Descrição do Objeto:"), {0, 71, 50, 5}).bold();
    // Reaches from 77 to 137, just short of section 4 at 140. Wrapping is off; the line breaks
    // come from the text, one for each service.
    texto(f, QStringLiteral("Descricao"), {5, 77, largura - 5, 60}).wrap(false);

    f.label(QStringLiteral("4. Fornecimento/Serviço"), {0, 140, 60, 5}).bold();
    f.label(QStringLiteral("a)"), {5, 146, 5, 5});
    caixa(f, "Parcelado", 12, 146.5, QStringLiteral("Parcelado"), 30);
    caixa(f, "Imediato", 60, 146.5, QStringLiteral("Imediato"), 30);
    f.label(QStringLiteral("b)"), {5, 152, 5, 5});
    caixa(f, "SemContrato", 12, 152.5, QStringLiteral("Sem contrato (AF)"), 40);
    caixa(f, "ComContrato", 60, 152.5, QStringLiteral("Com contrato escrito"), 50);

    linha(QStringLiteral("5. Prazo para entrega/execução:"), "Prazo", 160, 55);
    f.label(QStringLiteral("6. Local de entrega:"), {0, 166, 35, 5}).bold();
    texto(f, QStringLiteral("Local"), {36, 166, largura - 36, 10}).wrap(false);
    linha(QStringLiteral("7. Condições de pagamento"), "Pagamento", 177, 47);

    f.label(QStringLiteral("8. Valor inicialmente estimado"), {0, 184, 70, 5}).bold();
    caixa(f, "SemRegistro", 5, 190.5, QStringLiteral("Valores sem registro prévio. Estimado em R$ ___________"), 120);
    caixa(f, "ComRegistro", 5, 196.5, QStringLiteral("Valores com registro. Estimado em R$"), 62);
    texto(f, QStringLiteral("Total"), {73, 196.3, 40, 4.5}).bold();
    f.label(QStringLiteral("8.1. Forma de coleta"), {0, 203, 50, 5}).bold();
    caixa(f, "Simples", 5, 209.5, QStringLiteral("Simples"), 30);
    caixa(f, "Composta", 50, 209.5, QStringLiteral("Composta"), 30);
    caixa(f, "SemColeta", 95, 209.5, QStringLiteral("Sem Coleta"), 30);

    f.label(QStringLiteral("9. Assinatura e data:"), {0, 218, 60, 5}).bold();
    // Two columns with a gap of 20: at a width of 190 each is 85 wide and the second starts at
    // 105.
    const double w = (largura - 20) / 2;
    const char *assinaturas[][2] = {{"Pré-autorizado", "Coordenador financeiro"}, {"Autorizado", "Diretor geral"}};
    for (int i = 0; i < 2; ++i) {
        const double x = i * (w + 20);
        f.label(QString::fromUtf8(assinaturas[i][0]), {x, 226, w, 5}).bold().alignCenter();
        f.line(QLineF(x, 242, x + w, 242));
        f.label(QString::fromUtf8(assinaturas[i][1]), {x, 243, w, 5}).alignCenter();
        f.label(QStringLiteral("____ / ____ / _____"), {x, 250, w, 5}).alignCenter();
    }
    f.beforePrint = [this](ReportBand &b, bool &) { preencheFormulario(b); };
}

void TRel_RequerimentoCompraServico::preencheFormulario(ReportBand &b)
{
    auto campo = [this](const char *nome) -> const Field & { return Pedido.fieldByName(QLatin1String(nome)); };
    // The element is used without a test, so `nome` must be exactly a name given in
    // montaFormulario.
    auto poe = [&b](const char *nome, const QString &t) { b.element(QLatin1String(nome))->text = t; };
    const bool rc = campo("RC").asInteger() == 1;
    const bool rs = campo("RS").asInteger() == 1;
    const bool parcelado = campo("PARCELADOIMEDIATO").asInteger() == 1;
    const int coleta = campo("FormaColeta").asInteger();

    // Without a logo an empty image is set, which also clears the picture of an earlier run.
    if (ReportElement *logo = b.element(QStringLiteral("LOGO")))
        logo->image = m_empresa.LOGO.isEmpty() ? QImage() : QImage::fromData(m_empresa.LOGO);
    poe("Numero", campo("NUMERO").asString());
    // The year comes from the quotation's date: requirement 45 of a quotation dated in 2024 prints
    // as "45/2024". Without a valid date nothing follows the slash.
    const QDate data = campo("DATA").asDate();
    poe("Requerimento", QStringLiteral("REQUERIMENTO Nº ") + campo("NUMERO_REQUERIMENTO").asString().trimmed() + u'/'
                            + (data.isValid() ? QString::number(data.year()) : QString()));
    poe("Para", campo("CCustosNome").asString());
    poe("De", rs ? QStringLiteral("DE: SERVIÇOS") : QStringLiteral("DE: COMPRAS"));
    poe("Funcionario", campo("Funcionario").asString());
    poe("FuncaoMatricula", campo("FuncaoMatricula").asString());
    poe("Fornecedor", campo("NOME").asString().trimmed());

    // Products are only referred to the annex, while services are listed by name. An order with
    // both counts as a service order here, as it does in the "DE:" line.
    QString descricao = QStringLiteral("Descrito ANEXO.");
    if (rs) {
        QStringList servicos;
        Query q(m_zelva);
        q.setSql(QStringLiteral("select descricao from pc_servicos where pc_servicos.pedidopc = :PEDIDOPC order by sequencia"));
        // PEDIDO is the alias of pc1.numero, the order's number, not the quotation's, so each form
        // lists only its own order's services.
        q.setParam(QStringLiteral("PEDIDOPC"), campo("PEDIDO").value());
        for (q.open(); !q.eof(); q.next())
            servicos << q.field(0).asString();
        descricao = servicos.join(u'\n');
    }
    poe("Descricao", descricao);

    const QDate entrega = campo("DATAENTR").asDate();
    poe("Prazo", entrega.isValid() ? entrega.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    poe("Local", m_empresa.RazaoSocial.trimmed() + u'\n' + Endereco(m_empresa));
    poe("Pagamento", campo("PAG").asString().trimmed());
    // A null total, as when there is no order yet, prints blank instead of as zero.
    poe("Total", campo("TOTAL").isNull() ? QString() : campo("TOTAL").asDecimal().toBrString(2));

    // One entry for each box of the form. The same elements serve every page, so all of them are
    // set each time, the unticked ones too; otherwise a mark from the previous form would remain.
    // "Consumo" gives way to services, "Permanente" does not. "Parcelado" and "Imediato" exclude
    // each other, and exactly one of the three collection boxes is ticked.
    const std::pair<const char *, bool> marcas[] = {
        {"RC", rc},
        {"RS", rs},
        {"Consumo", campo("MatConsumo").asInteger() == 1 && !rs},
        {"Servicos", rs},
        {"Permanente", campo("MatPermanente").asInteger() == 1},
        {"Parcelado", parcelado},
        {"Imediato", !parcelado},
        {"SemContrato", CheckBox_SemContrato},
        {"ComContrato", CheckBox_ComContrato},
        {"SemRegistro", false},
        {"ComRegistro", true},
        {"Simples", coleta == 1},
        {"Composta", coleta > 1},
        {"SemColeta", coleta <= 0},
    };
    for (const auto &[nome, marcada] : marcas)
        b.element(QStringLiteral("X_") + QLatin1String(nome))->visible = marcada;
}
