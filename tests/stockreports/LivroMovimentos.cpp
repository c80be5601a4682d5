/*
 * Builds a small stock ledger in two test databases for report tests, and reads finished reports
 * back for checking. The constructor creates the stocks, cost centre, users, patient and products,
 * and keeps their generated keys in members that the movement methods use later. Each movement is
 * a header row plus one item row tied by the key the header insert returns, so the header goes
 * first. Stock, product and movement rows go through zelva(), while users and patients go through
 * fatura(). The free functions at the end work on any report, not just on this ledger.
 */
#include "LivroMovimentos.h"

#include "reportkit/FuncoesRelatorio.h"

#include <QFile>

LivroMovimentos::LivroMovimentos(const char *casas1)
    : ambiente(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")})
{
    ambiente.cria(QStringLiteral("1"));
    // Only stock 1 takes its CASADECIMAL from the caller. Stock 2 stays at '3' and differs in
    // SALDONEGATIVO too, 'N' against 'S', so a test can compare stocks with different settings.
    zelva(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, SALDONEGATIVO, ATIVO) "
                         "VALUES (1, 'FARMACIA', :C, 'S', 'S')"),
          {{QStringLiteral("C"), QString::fromUtf8(casas1)}});
    zelva(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, SALDONEGATIVO, ATIVO) "
                         "VALUES (2, 'ALMOXARIFADO', '3', 'N', 'S')"));
    // The 0 given as key is not the one used afterwards: RETURNING hands back the row's key, and
    // cc keeps it for the header of every movement. The same pattern serves users, patient,
    // products and movements.
    cc = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO') RETURNING CCUSTO")).toInt();
    // :N is bound once and fills both A_NOME and APELIDO, so a user's name and nickname are equal
    // in whatever a report prints.
    const auto usuario = [this](const char *cpf, const char *nome) {
        return fatura(QStringLiteral("INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) "
                                     "VALUES (0, :CPF, :N, :N, 1) RETURNING CODIGO"),
                      {{QStringLiteral("CPF"), QString::fromUtf8(cpf)}, {QStringLiteral("N"), QString::fromUtf8(nome)}})
            .toInt();
    };
    ana = usuario("11111111111", "ANA");
    bruno = usuario("22222222222", "BRUNO");
    carla = usuario("33333333333", "CARLA");
    // The patient comes before the CPS1 row, which stores the patient's key.
    paciente = fatura(QStringLiteral("INSERT INTO PACIENTE (CODIGOPAC, A_NOME, CONVENIO) VALUES (0, 'JOSE DA SILVA', 1) "
                                     "RETURNING CODIGOPAC"))
                   .toInt();
    cps = fatura(QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC) VALUES (0, :P) RETURNING CODIGOCPS"),
                 {{QStringLiteral("P"), paciente}})
              .toInt();
    amoxicilina = produto("AMOXICILINA 500 MG", 1);
    buscopan = produto("BUSCOPAN COMPOSTO", 1);
    dipirona = produto("DIPIRONA GOTAS", 2);
}

// Runs on the zelva transaction and returns what executa() gives, which is how callers read a
// RETURNING key or a selected value.
QVariant LivroMovimentos::zelva(const QString &sql, const QVariantMap &valores)
{
    return executa(ambiente.sgbd->TransZelva(), sql, valores);
}

// Same as zelva() but on the fatura transaction. User codes obtained here are later written into
// movement rows of the other database, so the two sets of data must come from the same instance.
QVariant LivroMovimentos::fatura(const QString &sql, const QVariantMap &valores)
{
    return executa(ambiente.sgbd->TransFatura(), sql, valores);
}

int LivroMovimentos::produto(const char *nome, int tipo)
{
    return zelva(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, :N, :T, 'S') "
                                "RETURNING NUMERO"),
                 {{QStringLiteral("N"), QString::fromUtf8(nome)}, {QStringLiteral("T"), tipo}})
        .toInt();
}

// Records a one-item entry at 08:00. Exits are stamped 10:00 and returns 12:00, so movements of
// one day sort as entry, exit, return. A usuario of 0 means ana, and a null numeronf is stored as
// NULL rather than as empty text.
int LivroMovimentos::entrada(int produto, const QDate &data, const char *qtde, const char *unitario, const char *tipo,
                             int stok, const char *numeronf, int usuario)
{
    const int numero =
        zelva(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1, "
                             "NUMERONF) VALUES (0, :D, :D, :S, :CC, :T, :U, :U, :NF) RETURNING NUMERO"),
              {{QStringLiteral("D"), QDateTime(data, QTime(8, 0))},
               {QStringLiteral("S"), QString::number(stok)},
               {QStringLiteral("T"), QString::fromUtf8(tipo)},
               {QStringLiteral("U"), usuario ? usuario : ana},
               {QStringLiteral("NF"), numeronf ? QVariant(QString::fromUtf8(numeronf)) : QVariant()},
               {QStringLiteral("CC"), cc}})
            .toInt();
    // Lot and expiry are fixed, and exits and returns name the same lot 'L1', so all movements of
    // a product fall on one lot. MOVSTOK repeats the header's stock.
    zelva(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                         "VALUES (0, :E, :P, :Q, :U, 'L1', '2030-01-31', :S)"),
          {{QStringLiteral("E"), numero},
           {QStringLiteral("P"), produto},
           {QStringLiteral("Q"), QString::fromUtf8(qtde)},
           {QStringLiteral("U"), QString::fromUtf8(unitario)},
           {QStringLiteral("S"), QString::number(stok)}});
    return numero;
}

// Records a one-item exit at 10:00, by bruno when usuario is 0. A cps_ or assinatura of 0 becomes
// NULL, meaning no account or no signature, instead of a reference to key 0.
int LivroMovimentos::saida(int produto, const QDate &data, const char *qtde, int stok, int cps_, int assinatura,
                           const char *tipo, int usuario)
{
    const int codsaida =
        zelva(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                             "CODIGOINT, ASSINATURA1) VALUES (0, :CC, :D, :D, :U, :U, :S, :T, :C, :A) RETURNING CODSAIDA"),
              {{QStringLiteral("D"), QDateTime(data, QTime(10, 0))},
               {QStringLiteral("S"), QString::number(stok)},
               {QStringLiteral("T"), QString::fromUtf8(tipo)},
               {QStringLiteral("U"), usuario ? usuario : bruno},
               {QStringLiteral("C"), cps_ ? QVariant(cps_) : QVariant()},
               {QStringLiteral("A"), assinatura ? QVariant(assinatura) : QVariant()},
               {QStringLiteral("CC"), cc}})
            .toInt();
    zelva(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                         "VALUES (0, :C, :P, :Q, 'L1', :S)"),
          {{QStringLiteral("C"), codsaida},
           {QStringLiteral("P"), produto},
           {QStringLiteral("Q"), QString::fromUtf8(qtde)},
           {QStringLiteral("S"), QString::number(stok)}});
    return codsaida;
}

// Records a one-item return at 12:00, always by carla and with TIPODEV '1'. As in saida(), a cps_
// of 0 is stored as NULL.
int LivroMovimentos::devolucao(int produto, const QDate &data, const char *qtde, int stok, int cps_)
{
    const int numero =
        zelva(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, CODIGOINT, TIPODEV) "
                             "VALUES (0, :CC, :D, :D, :S, :U, :U, :C, '1') RETURNING NUMERO"),
              {{QStringLiteral("D"), QDateTime(data, QTime(12, 0))},
               {QStringLiteral("S"), stok},
               {QStringLiteral("U"), carla},
               {QStringLiteral("C"), cps_ ? QVariant(cps_) : QVariant()},
               {QStringLiteral("CC"), cc}})
            .toInt();
    zelva(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                         "VALUES (0, :C, :P, :Q, 'L1', :S)"),
          {{QStringLiteral("C"), numero},
           {QStringLiteral("P"), produto},
           {QStringLiteral("Q"), QString::fromUtf8(qtde)},
           {QStringLiteral("S"), QString::number(stok)}});
    return numero;
}

int LivroMovimentos::transferencia(int produto, const QDate &data, const char *qtde, const char *unitario,
                                   int *saidaOrigem)
{
    // Stock 2 first buys the same quantity 30 days earlier, so the exit below takes out just what
    // came in. For 10 units moved on 13/02/2026, the purchase is dated 14/01/2026, stock 2 ends
    // with no net change and stock 1 gains 10.
    entrada(produto, data.addDays(-30), qtde, unitario, "1", 2);
    const int s = saida(produto, data, qtde, 2, 0, 0, "4");
    const int e = entrada(produto, data, qtde, unitario, "3", 1);
    // EMPENHO ties the two halves together: the entry into stock 1 carries "TR" plus the exit's
    // number, so exit 57 gives "TR57". Both rows must exist by now, as the update needs both keys.
    zelva(QStringLiteral("UPDATE ENTRA1 SET EMPENHO = :V WHERE NUMERO = :E"),
          {{QStringLiteral("V"), QStringLiteral("TR%1").arg(s)}, {QStringLiteral("E"), e}});
    // The entry's number is the return value; the exit's is handed over only to callers that pass
    // a pointer.
    if (saidaOrigem)
        *saidaOrigem = s;
    return e;
}

QDate LivroMovimentos::dataDe(const char *tabela, const char *chave, int numero)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be plain identifiers written in the test. Only the number is bound. The time of day is
    // dropped from the result.
    return zelva(QStringLiteral("SELECT DATA FROM %1 WHERE %2 = :N").arg(QString::fromLatin1(tabela), QString::fromLatin1(chave)),
                 {{QStringLiteral("N"), numero}})
        .toDateTime()
        .date();
}

std::vector<QStringList> linhasDetalhe(const ReportDocument &doc)
{
    std::vector<QStringList> linhas;
    // Bands are walked by index because itemsOf() looks items up by the band's position on its
    // page.
    for (const ReportPage &p : doc.pages)
        for (size_t b = 0; b < p.bands.size(); ++b) {
            if (p.bands[b].type != BandType::Detail)
                continue;
            QStringList celulas;
            for (const ReportItem *i : p.itemsOf(int(b)))
                if (i->kind == ReportItem::Kind::Text)
                    celulas << i->text;
            // A detail band without text still adds an empty list, so the result has one entry per
            // printed detail line, in page order.
            linhas.push_back(celulas);
        }
    return linhas;
}

::testing::AssertionResult geraPdf(Report &relatorio, const QString &arquivo)
{
    const ExportResult r = ExportaRelatorioPDF(relatorio, arquivo);
    if (!r.ok)
        return ::testing::AssertionFailure() << r.message.toStdString();
    QFile f(arquivo);
    // A successful export result is not enough: the file must also open and begin with the PDF
    // signature. An empty file fails here as well.
    if (!f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("%PDF"))
        return ::testing::AssertionFailure() << "no PDF in " << arquivo.toStdString();
    return ::testing::AssertionSuccess();
}
