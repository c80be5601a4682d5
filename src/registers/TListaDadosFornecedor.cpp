/*
 * Lays out a partner's data sheet once, in the constructor, and fills it on each run from a query
 * keyed by FORNECEDOR. AbirTabForcenedor sets the key and must come before prepara, which runs the
 * report. The fields come from the partner's row, except the bank's name, which NomeBanco looks up
 * in a second database during printing.
 */
#include "registers/TListaDadosFornecedor.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/ReportDocument.h"

// The finance database is kept as a plain pointer and used at print time, so it must outlive the
// report; null leaves the bank's name blank.
TListaDadosFornecedor::TListaDadosFornecedor(Transaction &trZelva, Database *financeiro, TDados *dados)
    : Consulta(trZelva), m_financeiro(financeiro), m_fonte(Consulta), m_mobilia(*this, dados)
{
    const QString titulo = QStringLiteral("Dados do Fornecedor / Cliente");
    title = titulo;
    Consulta.setObjectName(QStringLiteral("TListaDadosFornecedor"));
    Consulta.setReadOnly(true);
    Consulta.setSelectSql(QStringLiteral("Select cadastro.* from cadastro\nwhere FORNECEDOR = :FORNECEDOR"));
    m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);

    const double largura = page.contentRect().width();
    ReportBand &ficha = detail(&m_fonte, 80).band();
    // The two lambdas below capture y by reference, so each increment moves what follows: the rows
    // start at 2, 9, 16 and so on.
    double y = 2;
    auto rotulo = [&](const char *texto, double x, double w) { ficha.label(QString::fromUtf8(texto), {x, y, w, 5}).bold(); };
    auto campo = [&](const char *nome, double x, double w) { ficha.field(QLatin1String(nome), {x, y, w, 5}); };
    rotulo("Código:", 0, 18);
    campo("FORNECEDOR", 19, 25);
    y += 7;
    rotulo("Nome .:", 0, 18);
    campo("NOME", 19, largura - 19);
    y += 7;
    rotulo("Fantasia .:", 0, 18);
    campo("FANTASIA", 19, largura - 19);
    y += 7;
    rotulo("C.N.P.J.:", 0, 18);
    campo("CGC", 19, 40);
    rotulo("C.P.F.:", 62, 14);
    campo("CPF", 77, 35);
    rotulo("I.E.:", 115, 10);
    campo("ESTADUAL", 126, 40);
    y += 7;
    rotulo("Endereço:", 0, 18);
    campo("ENDERECO", 19, 100);
    rotulo("C.E.P.:", 122, 14);
    campo("CEP", 137, 25);
    rotulo("UF:", 165, 8);
    campo("UF", 174, 10);
    y += 7;
    rotulo("Cidade:", 0, 18);
    campo("CIDADE", 19, 60);
    rotulo("Bairro:", 82, 14);
    campo("BAIRRO", 97, 60);
    y += 7;
    rotulo("Ponto Ref.:", 0, 18);
    ficha.field(QStringLiteral("REFERC"), {19, y, largura - 19, 5}).wrap();
    y += 7;
    rotulo("Telefone:", 0, 18);
    campo("TELEFONE", 19, 30);
    campo("TELEFONE2", 51, 30);
    rotulo("I.M.:", 84, 10);
    campo("INSMUNICIPAL", 95, 40);
    y += 7;
    rotulo("E-mail:", 0, 18);
    campo("EMAIL", 19, largura - 19);
    y += 9;
    ficha.label(QStringLiteral("Dados Bancários"), {0, y, largura, 6}).fontSize(11).bold();
    y += 7;
    rotulo("Banco:", 0, 18);
    // Evaluated during printing, because the bank code is known only once the partner's row is
    // read.
    ficha.expression([this](const PrintContext &c) { return QVariant(NomeBanco(c.value(QStringLiteral("BANCO")).toString())); },
                     {19, y, 90, 5})
        .named(QStringLiteral("NomeBanco"));
    y += 7;
    rotulo("Agência:", 0, 18);
    campo("AGENCIA", 19, 25);
    rotulo("Dig. V.:", 46, 14);
    campo("DIGITOAGENCIA", 61, 8);
    rotulo("Conta:", 72, 12);
    campo("CONTACORRENTE", 85, 30);
    rotulo("Dig. V.:", 118, 14);
    campo("DIGITOCONTA", 133, 8);

    m_mobilia.Rodape(QStringLiteral("TListaDadosFornecedor"), MobiliaRelatorio::CorRodape::CorRelatorio);
    afterPrint = [this](Report &) { Consulta.close(); };
}

void TListaDadosFornecedor::AbirTabForcenedor(qint64 fornecedor)
{
    // Closed before the key changes, so rows of the previous partner are not reused; the query is
    // not reopened here.
    Consulta.close();
    Consulta.setParam(QStringLiteral("FORNECEDOR"), fornecedor);
}

ReportDocument TListaDadosFornecedor::prepara()
{
    try {
        return prepare();
    } catch (...) {
        // A run that fails must not leave the query open for the next one, so it is closed before
        // the error goes on to the caller.
        Consulta.close();
        throw;
    }
}

QString TListaDadosFornecedor::NomeBanco(const QString &banco) const
{
    const QString codigo = banco.trimmed();
    if (codigo.isEmpty() || !m_financeiro)
        return {};
    // A read of its own, ended on return.
    Transaction tr(*m_financeiro);
    // Declared after the transaction, so it is destroyed before it on every return path.
    Query q(tr);
    q.setSql(QStringLiteral("Select * from bancos\nwhere banco = :banco"));
    // A code longer than the column names no bank.
    if (codigo.size() > 3)
        return {};
    q.setParam(QStringLiteral("banco"), codigo);
    q.open();
    return q.eof() ? QString() : q.value(QStringLiteral("NOME")).toString().trimmed();
}
