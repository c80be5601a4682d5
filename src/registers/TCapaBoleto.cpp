/*
 * Builds a partner's address cover as a report whose layout is set up once in the constructor and
 * filled anew on each run. The detail band takes the recipient from the query through value
 * functions, while the page footer holds empty named elements that a beforePrint hook fills with
 * the company's data. prepara sets the partner on the query and runs the report, and the query is
 * closed whether the run ends normally or throws.
 */
#include "registers/TCapaBoleto.h"

#include "report/ReportDocument.h"

namespace {

// Trims the field so that padding in a column does not end up between the joined parts, such as
// the street and the comma before the number.
QString texto(const PrintContext &c, const char *campo)
{
    return c.value(QLatin1String(campo)).toString().trimmed();
}

} // namespace

// Consulta is declared before m_fonte in the class and so is built first; m_fonte is built on it,
// so keep that order.
TCapaBoleto::TCapaBoleto(Transaction &trZelva, TDados *dados)
    : Consulta(trZelva), m_fonte(Consulta), m_mobilia(*this, dados)
{
    title = QStringLiteral("Capa para Boleto");
    Consulta.setObjectName(QStringLiteral("TCapaBoleto"));
    Consulta.setReadOnly(true);
    Consulta.setSelectSql(QStringLiteral("select FORNECEDOR, NOME, CGC, CPF, EMAIL, TELEFONE,  ENDERECO, CIDADE, "
                                         "BAIRRO, CEP, UF, ESTADUAL, CEP, NUMERO\n"
                                         "From CADASTRO\n"
                                         "Where FORNECEDOR =:Fornecedor"));

    const double largura = page.contentRect().width();
    ReportBand &destinatario = detail(&m_fonte, 52).band();
    destinatario.label(QStringLiteral("Destinatário"), {0, 0, largura, 8}).fontSize(14).bold();
    destinatario.line(QLineF(0, 9, largura, 9), 0.3);
    const struct {
        const char *rotulo;
        ValueFunction valor;
    } linhas[] = {
        {"Cliente..:", [](const PrintContext &c) { return QVariant(texto(c, "NOME")); }},
        {"Endereço.:", [](const PrintContext &c) { return QVariant(texto(c, "ENDERECO") + QStringLiteral(", ") + texto(c, "NUMERO")); }},
        {"Bairro:", [](const PrintContext &c) { return QVariant(texto(c, "BAIRRO")); }},
        {"Cidade...:", [](const PrintContext &c) { return QVariant(texto(c, "CIDADE") + QStringLiteral(" / ") + texto(c, "UF")); }},
        {"CEP......:", [](const PrintContext &c) { return QVariant(texto(c, "CEP")); }},
    };
    // Five rows, 7.5 apart and 6 high, start at 12, 19.5, 27, 34.5 and 42, so the last ends at 48
    // inside the 52 high band. A sixth would start at 49.5 and overrun it.
    double y = 12;
    for (const auto &l : linhas) {
        destinatario.label(QString::fromUtf8(l.rotulo), {0, y, 28, 6}).fontSize(12).bold();
        destinatario.expression(l.valor, {30, y, largura - 30, 6}).fontSize(12);
        y += 7.5;
    }

    ReportBand &remetente = pageFooter(58);
    remetente.label(QStringLiteral("Remetente"), {0, 0, largura, 7}).fontSize(12).bold();
    remetente.line(QLineF(0, 8, largura, 8), 0.3);
    remetente.image(QImage(), {largura - 40, 10, 40, 30}).named(QStringLiteral("LOGO"));
    const char *rotulos[] = {nullptr, "Endereço:", "Bairro:", "Cidade..:", "CEP:", "Telefone:", "E-mail..:", nullptr};
    const char *nomes[] = {"RazaoSocial", "Endereco", "Bairro", "Cidade", "CEP", "Telefone", "EMAIL", "Site"};
    y = 10;
    // A null caption lets the value start at the left edge; the others start at 22, past their
    // caption. Each value ends at largura - 42, which leaves 2 free before the logo. The eighth
    // row starts at 52 and ends at 57, within the band's 58.
    for (int i = 0; i < 8; ++i) {
        const double x = rotulos[i] ? 22 : 0;
        if (rotulos[i])
            remetente.label(QString::fromUtf8(rotulos[i]), {0, y, 21, 5}).bold();
        ReportElement &e = remetente.label(QString(), {x, y, largura - 42 - x, 5}).named(QLatin1String(nomes[i]));
        if (i == 0)
            e.bold();
        y += 6;
    }
    // The sender is the company at the moment of printing.
    remetente.beforePrint = [this](ReportBand &b, bool &) {
        const MobiliaRelatorio::Empresa e = m_mobilia.DadosEmpresa();
        const std::pair<const char *, QString> valores[] = {
            {"RazaoSocial", e.RazaoSocial},
            {"Endereco", e.Endereco.trimmed() + QStringLiteral(", ") + e.Numero.trimmed()},
            {"Bairro", e.Bairro},
            {"Cidade", e.Cidade},
            {"CEP", e.CEP},
            {"Telefone", e.Telefone},
            {"EMAIL", e.EMAIL},
            {"Site", e.Site},
        };
        // The names here must match those given to the footer elements in the constructor: an
        // element that is not found is skipped without an error and its line stays blank.
        for (const auto &[nome, valor] : valores)
            if (ReportElement *el = b.element(QLatin1String(nome)))
                el->text = valor;
        // The layout is kept between runs, so a company without a logo must get an empty image to
        // clear one left by an earlier run.
        if (ReportElement *logo = b.element(QStringLiteral("LOGO")))
            logo->image = e.LOGO.isEmpty() ? QImage() : QImage::fromData(e.LOGO);
    };
    afterPrint = [this](Report &) { Consulta.close(); };
}

ReportDocument TCapaBoleto::prepara(qint64 fornecedor)
{
    Consulta.close();
    Consulta.setParam(QStringLiteral("Fornecedor"), fornecedor);
    // A run that throws may not have reached afterPrint, so the query is closed here too before
    // the error goes on to the caller.
    try {
        return prepare();
    } catch (...) {
        Consulta.close();
        throw;
    }
}
