// Imports an electronic invoice (NF-e XML) of N items through the importer's logic (reading the
// file, the recipient and key checks, the barcode search of each item, the entry screen's header
// and line rules, the balance triggers, the instalments, the archive) and writes the same rows
// by bound INSERTs in one transaction, in the same run on the same demo databases, and prints
// both times and their ratio.
//
// Size: nfe_import [items] (500). The databases are made by the project's tool: zelvaro-db
// create DIR --demo (found beside this program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/FuncoesTexto.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "receiving/LeitorNFe.h"
#include "receiving/TImportaNFe.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

namespace {

// The process's processor time in ms: the embedded engine works inside it, so this tells the
// work each path does apart from waiting for the disk and other programs.
double cpu()
{
    // CLOCK_PROCESS_CPUTIME_ID adds up the time of all threads in the process, so a difference
    // between two readings can exceed the elapsed time when threads run at once. As an example of
    // the conversion, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int Rodadas = 5;

// One measured run: elapsed milliseconds and processor milliseconds over the same span. They are
// kept apart so that each gets its own median.
struct Tempo {
    double ms = 0, processador = 0;
};

// What both paths need to know about the databases. executa fills it once before the timing, and
// nota and bruto just read it.
struct Cenario {
    QList<QPair<int, QString>> produtos; // number, barcode
    QString cnpjEmpresa;
    // Zero stands for not found: executa stops before the first invoice if either is still 0.
    int fornecedor = 0, ccusto = 0;
};

// This number is written as the issuer of each invoice and also into the supplier's CGC by
// executa, so the issuer is a registered supplier. The same 14 digits are inside the prefix in
// chave, so a change here must be made there too.
const QString CnpjEmitente = QStringLiteral("11222333000181");

// Builds a 44-digit access key: a fixed prefix of 25 digits and n padded with zeros to 19. For n =
// 3 the tail is eighteen zeros and a 3, so different invoice numbers give different keys.
QString chave(int n)
{
    return QStringLiteral("2926121122233300018155001%1").arg(n, 19, 10, QLatin1Char('0'));
}

// Builds the invoice text in memory. c.produtos must not be empty, because the item loop takes a
// remainder by its size; executa checks this first.
QByteArray nota(const Cenario &c, int itens, int numero)
{
    const QString hoje = QDate::currentDate().toString(Qt::ISODate);
    // The last call passes three strings at once, which fill %3, %4 and %5 in a single pass. The
    // key goes into the Id here and into chNFe at the end, and the two must agree.
    QString x = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                    "versao=\"4.00\"><NFe><infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><nNF>%2</nNF><dhEmi>%3T09:00:00-03:00"
                    "</dhEmi></ide><emit><CNPJ>%4</CNPJ><xNome>MEDSUL</xNome><enderEmit><xMun>Salvador</xMun><UF>BA</UF>"
                    "</enderEmit></emit><dest><CNPJ>%5</CNPJ></dest>")
                    .arg(chave(numero))
                    .arg(numero)
                    .arg(hoje, CnpjEmitente, c.cnpjEmpresa);
    for (int i = 0; i < itens; ++i) {
        // With more items than products the list starts again, so a product can come up on several
        // lines, each with its own lot.
        const auto &[produto, barras] = c.produtos.at(i % c.produtos.size());
        // Quantity runs from 1 to 5 and price from 2.25 to 10.25: for i = 7 they are 1 + 2 = 3 and
        // 2 + 7 = 9, giving 3.0000 at 9.25. The tax block is the same for each item: on a base of
        // 10.00, 1.65 percent is 0.165, written as 0.17, and 7.60 percent is 0.76.
        x += QStringLiteral("<det nItem=\"%1\"><prod><cProd>P%2</cProd><cEAN>%3</cEAN><xProd>ITEM %1</xProd>"
                            "<NCM>30049099</NCM><CFOP>5102</CFOP><qCom>%4.0000</qCom><vUnCom>%5.2500000000</vUnCom>"
                            "<rastro><nLote>L%1</nLote><dVal>2031-01-31</dVal></rastro></prod><imposto><ICMS><ICMS00>"
                            "<vBC>10.00</vBC><pICMS>18.00</pICMS></ICMS00></ICMS><PIS><PISAliq><CST>01</CST>"
                            "<vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS><COFINS><COFINSAliq>"
                            "<CST>01</CST><vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS></COFINSAliq>"
                            "</COFINS></imposto></det>")
                 .arg(i + 1)
                 .arg(produto)
                 .arg(barras)
                 .arg(1 + i % 5)
                 .arg(2 + i % 9);
    }
    // Three instalments of 100.00 follow, due on 10 January, February and March 2031. Their sum
    // does not depend on the items. The month is a literal 0 and one digit, so the pattern holds
    // up to nine instalments.
    x += QStringLiteral("<transp><modFrete>0</modFrete></transp><cobr>");
    for (int d = 1; d <= 3; ++d)
        x += QStringLiteral("<dup><nDup>%1</nDup><dVenc>2031-0%1-10</dVenc><vDup>100.00</vDup></dup>").arg(d);
    x += QStringLiteral("</cobr></infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><dhRecbto>%2T09:05:00"
                        "</dhRecbto></infProt></protNFe></nfeProc>")
             .arg(chave(numero), hoje);
    // The bytes must be UTF-8, as the XML declaration says.
    return x.toUtf8();
}

QString grava(const QString &pasta, const QByteArray &xml, int numero)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("nota%1.xml").arg(numero));
    // The file is closed when f goes out of scope, which flushes what is still buffered before the
    // caller opens the path.
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    return caminho;
}

// Times one import through the importer, from building the object to the finished entry. The times
// are taken before nfe is destroyed, so its destructor is not counted.
Tempo pelaTela(TSGBD &sgbd, const QString &arquivo)
{
    QElapsedTimer t;
    t.start();
    const double c0 = cpu();
    TImportaNFe nfe(sgbd.TransZelva());
    nfe.FormCreate();
    // A refused file or an import that leaves no entry number ends the benchmark by exception, so
    // a failed run never enters the medians.
    if (!nfe.AbreArquivo(arquivo))
        throw SilentAbort();
    nfe.ImportarNfeClick();
    if (nfe.EntradaImportada == 0)
        throw SilentAbort();
    return {double(t.nsecsElapsed()) / 1e6, cpu() - c0};
}

// The same header, lines and instalments, values taken from the same reader, bound and
// committed once.
Tempo bruto(Transaction &tr, const Cenario &c, const QString &arquivo)
{
    QElapsedTimer t;
    t.start();
    const double c0 = cpu();
    // The parsing is inside the timed span because the importer has to read its file as well.
    const LeitorNFe::Nota n = LeitorNFe::leArquivo(arquivo);
    Query cab(tr);
    // The parameter D is named twice, so one binding fills both DATA and DATAENTR. RETURNING gives
    // the stored entry number, which the lines and instalments need.
    cab.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CHNFE, CLIFOR, DATA, DATAENTR, HORA, STOK, CCUSTO, "
                              "TIPOENTRADA, TIPO2, TIPOFRETE, CODIGO, A_CODIGO1) VALUES (0, :NF, :CH, :F, :D, :D, "
                              "CURRENT_TIMESTAMP, '1', :CC, '1', '2', '0', 1, 1) RETURNING NUMERO"));
    cab.setParam(QStringLiteral("NF"), n.nota.value(QStringLiteral("nNF")));
    cab.setParam(QStringLiteral("CH"), n.nota.value(QStringLiteral("chNFe")));
    cab.setParam(QStringLiteral("F"), c.fornecedor);
    cab.setParam(QStringLiteral("D"), LeitorNFe::data(n.nota.value(QStringLiteral("dEmi"))));
    cab.setParam(QStringLiteral("CC"), c.ccusto);
    // Reading the single value is what runs the insert, so this must come before any line is
    // written.
    const qint64 e = cab.singleValue().toLongLong();
    Query l(tr);
    // The text is set once and the parameters are bound again for each item. U fills both
    // PRECOCOMPRA and UNITARIO, which agrees with the FATOR of 1.
    l.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, PRECOCOMPRA, UNITARIO, "
                            "CFOP, EAN, NCM, LOTE, VALIDADE, MOVSTOK, BASECALCULOICMS, ALIQUOTAICMS, PISALIQ_CST, "
                            "BASECALCULOPIS, ALIQUOTAPIS, VALORPIS, COFINSALIQ_CST, BASECALCULOCOFINS, ALIQUOTACOFINS, "
                            "VALORCOFINS, USER1, DATA1) VALUES (0, :E, :P, :Q, 1, :U, :U, :CFOP, :EAN, :NCM, :LOTE, :VAL, "
                            "'1', :BI, :AI, :PC, :BP, :AP, :VP, :CC, :BC, :AC, :VC, 1, CURRENT_TIMESTAMP)"));
    Query p(tr);
    p.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE CODIGOBARRA1 = :C"));
    // A number that is absent or cannot be read is bound as a default Decimal, not as a null.
    auto dec = [](const QString &s) { return QVariant::fromValue(LeitorNFe::numero(s).value_or(Decimal())); };
    for (const LeitorNFe::Registro &i : n.itens) {
        // The product is looked up by barcode for each item, as the importer must do, so the cost
        // of the search is on both sides of the ratio.
        p.setParam(QStringLiteral("C"), i.value(QStringLiteral("cEAN")));
        const QVariant produto = p.singleValue();
        l.setParam(QStringLiteral("E"), e);
        l.setParam(QStringLiteral("P"), produto);
        l.setParam(QStringLiteral("Q"), dec(i.value(QStringLiteral("qCom"))));
        l.setParam(QStringLiteral("U"), dec(i.value(QStringLiteral("vUnCom"))));
        l.setParam(QStringLiteral("CFOP"), i.value(QStringLiteral("CFOP")));
        l.setParam(QStringLiteral("EAN"), i.value(QStringLiteral("cEAN")));
        l.setParam(QStringLiteral("NCM"), i.value(QStringLiteral("NCM")));
        l.setParam(QStringLiteral("LOTE"), i.value(QStringLiteral("nLote")));
        l.setParam(QStringLiteral("VAL"), LeitorNFe::data(i.value(QStringLiteral("dVal"))));
        // vBC occurs in three tax groups of an item and CST in two, so the reader's names for them
        // carry the group as a prefix. Names such as pPIS occur once and stand alone.
        l.setParam(QStringLiteral("BI"), dec(i.value(QStringLiteral("ICMS00_vBC"))));
        l.setParam(QStringLiteral("AI"), dec(i.value(QStringLiteral("ICMS00_pICMS"))));
        l.setParam(QStringLiteral("PC"), i.value(QStringLiteral("PISAliq_CST")));
        l.setParam(QStringLiteral("BP"), dec(i.value(QStringLiteral("PISAliq_vBC"))));
        l.setParam(QStringLiteral("AP"), dec(i.value(QStringLiteral("pPIS"))));
        l.setParam(QStringLiteral("VP"), dec(i.value(QStringLiteral("vPIS"))));
        l.setParam(QStringLiteral("CC"), i.value(QStringLiteral("COFINSAliq_CST")));
        l.setParam(QStringLiteral("BC"), dec(i.value(QStringLiteral("COFINSAliq_vBC"))));
        l.setParam(QStringLiteral("AC"), dec(i.value(QStringLiteral("pCOFINS"))));
        l.setParam(QStringLiteral("VC"), dec(i.value(QStringLiteral("vCOFINS"))));
        l.exec();
    }
    Query d(tr);
    d.setSql(QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :E, :V, :V, :VALOR)"));
    for (const LeitorNFe::Registro &dup : n.duplicatas) {
        d.setParam(QStringLiteral("E"), e);
        d.setParam(QStringLiteral("V"), LeitorNFe::data(dup.value(QStringLiteral("dVenc"))));
        d.setParam(QStringLiteral("VALOR"), dec(dup.value(QStringLiteral("vDup"))));
        d.exec();
    }
    // The commit is part of the measured time, since the rows are not durable before it.
    tr.commit();
    return {double(t.nsecsElapsed()) / 1e6, cpu() - c0};
}

int executa(int itens)
{
    ProgramaDeBancada programa;
    if (!programa.inicia())
        return 1;
    TSGBD &sgbd = programa.sgbd();
    // The raw path gets a connection and a transaction of its own on the same database file, apart
    // from the importer's transaction.
    Database banco(QStringLiteral("bruto"));
    banco.setPath(sgbd.Zelva().path());
    Transaction tr(banco);

    Cenario c;
    {
        // Every active product gets a barcode of its own, so each item finds its product.
        Query u(tr);
        // Product 42 gets 7899000000042: four fixed digits and the number padded to nine, 13 in
        // all.
        u.setSql(QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA1 = '7899' || LPAD(NUMERO, 9, '0') WHERE ATIVO = 'S'"));
        u.exec();
        Query q(tr);
        // Leaves out controlled products and those whose packaging unit is not in MEDIDAS. A null
        // CONTROLADO counts as not controlled.
        q.setSql(QStringLiteral("SELECT P.NUMERO, P.CODIGOBARRA1 FROM PRODUTOS P INNER JOIN MEDIDAS M ON "
                                "(M.UNIDADE = P.COD_EMBALAGEM) WHERE P.ATIVO = 'S' AND COALESCE(P.CONTROLADO, 'N') <> 'S' "
                                "ORDER BY P.NUMERO"));
        for (q.open(); !q.eof(); q.next())
            c.produtos.append({q.value(0).toInt(), q.value(1).toString()});
        q.close();
        Query f(tr);
        // MIN over no rows is null, which becomes 0 and is caught by the check below.
        f.setSql(QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO WHERE ATIVO = 'S'"));
        c.fornecedor = f.singleValue().toInt();
        Query g(tr);
        g.setSql(QStringLiteral("UPDATE CADASTRO SET CGC = :C WHERE FORNECEDOR = :F"));
        g.setParam(QStringLiteral("C"), CnpjEmitente);
        g.setParam(QStringLiteral("F"), c.fornecedor);
        g.exec();
        Query cc(tr);
        cc.setSql(QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1"));
        c.ccusto = cc.singleValue().toInt();
        Query m(tr);
        m.setSql(QStringLiteral("UPDATE PRODSTOK SET MOVIMENTO = 'S' WHERE STOK = 1"));
        m.exec();
        // The importer works in another transaction, which cannot see the barcodes and the
        // supplier's tax number until they are committed.
        tr.commit();
    }
    Dataset &empresas = programa.dados().Empresas();
    if (!empresas.active())
        empresas.open();
    // If the field is missing or the dataset is empty the number stays empty, and the check below
    // stops the run.
    if (Field *f = empresas.findField("CNPJ"); f && !empresas.isEmpty())
        c.cnpjEmpresa = SoDigitos(f->asString());
    if (c.produtos.isEmpty() || c.ccusto == 0 || c.cnpjEmpresa.isEmpty() || c.fornecedor == 0) {
        std::fprintf(stderr, "the demo databases lack products, a supplier, the company's tax number or stock 1\n");
        return 1;
    }

    // Warm both paths before measuring.
    pelaTela(sgbd, grava(programa.pasta(), nota(c, 20, 1), 1));
    bruto(tr, c, grava(programa.pasta(), nota(c, 20, 2), 2));

    // The two paths in turn, each on an invoice of its own; the medians, as one import on a busy
    // machine can be several times slower or faster than the next.
    std::vector<double> telaMs, rawMs, telaCpu, rawCpu;
    for (int r = 0; r < Rodadas; ++r) {
        // Round r uses numbers 3 + 2r and 4 + 2r: 3 and 4 at first, 11 and 12 in the last round,
        // so no access key is used twice. The file is built and written while the argument is
        // evaluated, before the clock starts.
        const Tempo tela = pelaTela(sgbd, grava(programa.pasta(), nota(c, itens, 3 + 2 * r), 3 + 2 * r));
        const Tempo raw = bruto(tr, c, grava(programa.pasta(), nota(c, itens, 4 + 2 * r), 4 + 2 * r));
        telaMs.push_back(tela.ms);
        telaCpu.push_back(tela.processador);
        rawMs.push_back(raw.ms);
        rawCpu.push_back(raw.processador);
    }
    std::printf("invoice of %d items (median of %d): TImportaNFe %.1f ms, raw %.1f ms\n", itens, Rodadas,
                mediana(telaMs), mediana(rawMs));
    std::printf("processor time: TImportaNFe %.1f ms, raw %.1f ms (%.2f)\n", mediana(telaCpu), mediana(rawCpu),
                mediana(telaCpu) / mediana(rawCpu));
    // This is the ratio of the two medians, not the median of the ratios of each round.
    std::printf("ratio: %.2f\n", mediana(telaMs) / mediana(rawMs));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int itens = argc > 1 ? std::atoi(argv[1]) : 500;
    // An exception thrown by pelaTela leaves executa and reaches rodaBancada; otherwise the result
    // of executa is what rodaBancada receives.
    return rodaBancada([itens] { return executa(itens); });
}
