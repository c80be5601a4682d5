// The printed request on copies of the demo databases, read back from its PDF: the items and
// kits with their running numbers, the options of the installation, and the request number's
// barcode decoded from the rendered page.

#include "../AmbienteImpressaoPedido.h"

#include "core/TSGBD.h"

#include <QRegularExpression>

namespace {

// Prints one request three times with the same report object: condensed, line by line, and
// condensed again with the options changed. The options are set after the first two prints, so
// those two show the defaults.
TEST_F(ImpressaoPedido, ThePrintedRequestShowsItsOptionsAndADecodableNumber)
{
    const qint64 numero = criaPedido({});
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM PRODUTOS")).toLongLong();
    // Clears the item lines of the new request, so that the quantities below are the only ones
    // printed.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PV2 WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}});
    // Three lines of the same product. Condensed they become one row of 2 + 3 + 5 = 10; line by
    // line the name must appear three times.
    for (double q : {2.0, 3.0, 5.0})
        item(numero, q);
    // An item and a kit of quantity 0 surround the printed ones. Neither takes a running number:
    // the condensed product is 1 and KIT 2 is 2.
    item(numero, 0, outro);
    kit(numero, 1, 0);
    kit(numero, 2, 4);
    // The public code belongs to the product of the three lines. It must stay off the first print
    // and come before the name once tipoEmpresa is 4.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'PUB77' WHERE NUMERO = (SELECT MIN(NUMERO) FROM PRODUTOS)"), {});
    const QString nome =
        le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = (SELECT MIN(NUMERO) FROM PRODUTOS)"))
            .toString();

    TRelPV rel(a.dados->sgbd().TransZelva(), a.dados->sgbd().TransFatura(), a.dados.get());
    const QString condensado = imprime(rel, numero, true);
    EXPECT_TRUE(condensado.contains(QStringLiteral("Solicitação de Produtos")));
    // The element's text is compared with its exact spacing; in the PDF text the number of blanks
    // depends on the layout, so the pattern there accepts one or more.
    EXPECT_EQ(rel.element(QStringLiteral("w_TituloColunas"))->text, "Unidade   Saldo   Solic.");
    EXPECT_TRUE(condensado.contains(QRegularExpression(QStringLiteral("Unidade +Saldo +Solic\\."))));
    EXPECT_TRUE(condensado.contains(QStringLiteral("Produtos Individuais")));
    EXPECT_TRUE(condensado.contains(QStringLiteral("Kits de Produtos")));
    EXPECT_TRUE(condensado.contains(QRegularExpression(QStringLiteral("\\b10\\s*\\n")))) << condensado.toStdString();
    EXPECT_FALSE(condensado.contains(QStringLiteral("KIT 1"))) << "a kit of quantity 0 is not printed";
    EXPECT_TRUE(condensado.contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s+2\\s+KIT 2")))) << "numbers skip nothing";
    EXPECT_FALSE(condensado.contains(QStringLiteral("PUB77")));
    EXPECT_TRUE(condensado.contains(QStringLiteral("Solicitante"))) << "the signature block always prints";
    EXPECT_FALSE(condensado.contains(QStringLiteral("Descrição Kit")));

    // Renders page 1 at 300 dpi as pagina-1.png and decodes it, --raw leaving only the content of
    // the barcode. If the rendering fails, && skips the decoding and the comparison sees an empty
    // text. pdftoppm pads the page number once a document has ten pages, so the name holds for
    // shorter requests.
    QProcess zbar;
    zbar.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                      QStringLiteral("pdftoppm -r 300 -f 1 -l 1 -png '%1' '%2' && zbarimg -q --raw '%2'-1.png")
                                          .arg(ultimoPdf, pasta.filePath(QStringLiteral("pagina")))});
    zbar.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), QString::number(numero))
        << zbar.readAllStandardError().toStdString();

    const QString linhaALinha = imprime(rel, numero, false);
    EXPECT_EQ(linhaALinha.count(nome), 3) << "three lines of one product";

    rel.Opcoes.mostrarItensKit = true;
    // Hiding the balance puts blanks where "Saldo" stood, so "Solic." stays over its column.
    rel.Opcoes.naoExibirSaldo = true;
    rel.Opcoes.tipoEmpresa = QStringLiteral("4");
    const QString opcoes = imprime(rel, numero, true);
    EXPECT_EQ(rel.element(QStringLiteral("w_TituloColunas"))->text, "Unidade           Solic.");
    EXPECT_FALSE(opcoes.contains(QRegularExpression(QStringLiteral("Unidade +Saldo"))));
    EXPECT_TRUE(opcoes.contains(QStringLiteral("PUB77 ") + nome.left(10)));
    EXPECT_TRUE(opcoes.contains(QRegularExpression(QStringLiteral("Codigo: +Nome: +Qtd: +Descrição Kit"))));
    EXPECT_TRUE(opcoes.contains(QStringLiteral("Solicitante")));

    // Type 4 without a public code prints just the trimmed name, with no leading blank; type 1
    // ignores the code X1 even though it is given.
    EXPECT_EQ(TRelPV::NomeImpresso(QStringLiteral("4"), QString(), QStringLiteral(" SORO ")), "SORO");
    EXPECT_EQ(TRelPV::NomeImpresso(QStringLiteral("1"), QStringLiteral("X1"), QStringLiteral("SORO")), "SORO");
}

} // namespace
