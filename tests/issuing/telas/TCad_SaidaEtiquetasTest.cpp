// The labels and the receipt of the exit screen's foot: the patient's ZPL label written to the
// printer port (golden file), and the kit label, the solution or medicine label and the list
// receipt laid out on their pages.

#include "issuing/AmbienteDispositivosSaida.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "issuing/TEtiquetaPedidoKit1.h"
#include "report/Barcode.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"

#include <QBuffer>
#include <QImage>

namespace {

class EtiquetasSaida : public AmbienteDispositivosSaida {
protected:
    // The exit number's barcode is drawn as its bars: as many as the zero-padded number's.
    static void confereBarras(const ReportDocument &doc, const QString &esperado)
    {
        size_t barras = 0;
        for (const ReportItem &i : doc.pages.at(0).items)
            barras += i.element == u"QRBarcodeF" && i.kind == ReportItem::Kind::Shape;
        EXPECT_EQ(barras, Barcode::encode(BarcodeType::Code128A, esperado).bars.size()) << esperado.toStdString();
        EXPECT_NE(barras, Barcode::encode(BarcodeType::Code128A, QString::number(esperado.toInt())).bars.size());
    }

    // With ZELVARO_CAPTURA naming a folder, the document is saved there as a PDF.
    static void captura(const ReportDocument &doc, const char *nome)
    {
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            PdfRenderer::render(doc, pasta + u'/' + QString::fromLatin1(nome));
    }

    static QStringList textos(const ReportDocument &doc, const QString &elemento = {})
    {
        QStringList r;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (elemento.isEmpty() || i.element == elemento)
                    r << i.text;
        return r;
    }
};

TEST_F(EtiquetasSaida, PatientLabelGoesToThePortWithTheBedOfTheExitDate)
{
    qint64 at = 0, cod = 0;
    ASSERT_DB(at = internado(1234567, QStringLiteral("JOSÉ DA SILVA ŁUKASZ")));
    // The stay begun after the exit is not the exit's bed.
    estadia(at, QStringLiteral("POSTO 2"), QStringLiteral("204"), "2026-03-02", "2026-03-06");
    estadia(at, QStringLiteral("UTI ADULTO"), QStringLiteral("U-01"), "2026-03-06");
    ASSERT_DB(cod = novaSaida(at));
    ASSERT_FALSE(HasFailure());
    userIni("[impressao]\nportprint=" + porta("zebra.prn").toUtf8() + "\n");
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    ASSERT_DB(s.Impressos.BitBtn8Click());
    // A seven-digit attendance is printed whole in the barcode and under the name; a letter
    // outside Windows-1252 prints as "?".
    EXPECT_EQ(leArquivo(porta("zebra.prn")), golden("etiqueta-paciente.zpl"));
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}

TEST_F(EtiquetasSaida, PatientLabelBarcodeAndBedCases)
{
    qint64 at = 0, cod = 0;
    ASSERT_DB(at = internado(4321, QStringLiteral("MARIA DAS DORES")));
    ASSERT_DB(cod = novaSaida(at));
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    QStringList zpl;
    ASSERT_DB(zpl = s.Impressos.EtiquetaPacienteZPL());
    ASSERT_EQ(zpl.size(), 10);
    EXPECT_EQ(zpl.at(3), "^FO30,05^B3N,,60^PQ^FD004321^FS");
    EXPECT_EQ(zpl.at(5), "^FO30,150^AEN^FD4321^FS");
    EXPECT_EQ(zpl.at(7), "^FO30,230^AD^FDAla/Leito:Leito de Observação^FS") << "no stay up to the exit date";

    // No attendance: told, and the port is not even looked up.
    const qint64 semPaciente = novaSaida();
    s.AbreSaida(semPaciente);
    a.prompter.shown.clear();
    ASSERT_DB(s.Impressos.BitBtn8Click());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Somente saidas com pacientes definidos")});
}

TEST_F(EtiquetasSaida, KitLabelsLeaveTheUsedPositionsBlankAndNameTheExit)
{
    qint64 at = 0, cod = 0;
    ASSERT_DB(at = internado(4321, QStringLiteral("MARIA DAS DORES")));
    estadia(at, QStringLiteral("POSTO 1"), QStringLiteral("101"), "2026-03-01");
    ASSERT_DB(cod = novaSaida(at));
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    a.prompter.inputs = {QStringLiteral("3"), QStringLiteral("2")};
    ReportDocument doc;
    ASSERT_DB(doc = s.Impressos.BitBtn5Click());
    captura(doc, "etiqueta-kit.pdf");
    ASSERT_EQ(a.prompter.asked.size(), 2u);
    EXPECT_EQ(a.prompter.asked.at(0).caption, "Informe a Posição Inicial");
    EXPECT_EQ(a.prompter.asked.at(1).prompt, "Quantidade");
    EXPECT_EQ(textos(doc, QStringLiteral("w_CodigoSaida")), QStringList(2, QString::number(cod)));
    EXPECT_EQ(textos(doc).count(QStringLiteral("Paciente:")), 2);
    EXPECT_EQ(textos(doc).count(QStringLiteral("MARIA DAS DORES")), 2);
    EXPECT_EQ(textos(doc).count(QStringLiteral("101")), 2);
    // The two labels take the third and fourth positions of the sheet, counted along its rows
    // of three: the last of the first row and the first of the second (10 mm margin, labels of
    // 25.4 mm, the exit number 20.5 mm into its label).
    QList<QPointF> cantos;
    for (const ReportItem &i : doc.pages.at(0).items)
        if (i.element == u"w_CodigoSaida")
            cantos << i.rect.topLeft();
    ASSERT_EQ(cantos.size(), 2);
    EXPECT_NEAR(cantos.at(0).y(), 10 + 20.5, 0.01);
    EXPECT_NEAR(cantos.at(1).y(), 10 + 25.4 + 20.5, 0.01);
    EXPECT_NEAR(cantos.at(0).x() - cantos.at(1).x(), 2 * (215.9 - 2 * 4.8) / 3, 0.01);

    // Cancelled questions keep 1 and 1; a typed text that is no number is refused.
    a.prompter.inputs = {std::nullopt, std::nullopt};
    ASSERT_DB(doc = s.Impressos.BitBtn5Click());
    EXPECT_EQ(textos(doc, QStringLiteral("w_CodigoSaida")).size(), 1);
    a.prompter.inputs = {QStringLiteral("um")};
    EXPECT_ANY_THROW(s.Impressos.BitBtn5Click());

    // Position and count typed as every box takes a whole number: "1.180" is a thousand one
    // hundred and eighty, decimals, letters and a blank refused in the boxes' words.
    const struct {
        const char *posicao, *quantidade;
        int etiquetas;
        const char *recusa;
    } respostas[] = {
        {"1", "1.180", 1180, nullptr},
        {"um", "1", 0, "'um' não é um valor numérico válido"},
        {"1", "1,5", 0, "'1,5' não é um valor inteiro válido"},
        {"1", "", 0, "'' não é um valor numérico válido"},
    };
    for (const auto &r : respostas) {
        SCOPED_TRACE(std::string(r.posicao) + " / " + r.quantidade);
        a.prompter.inputs = {QString::fromUtf8(r.posicao), QString::fromUtf8(r.quantidade)};
        try {
            doc = s.Impressos.BitBtn5Click();
            EXPECT_EQ(r.recusa, nullptr) << "taken";
            EXPECT_EQ(textos(doc, QStringLiteral("w_CodigoSaida")).size(), r.etiquetas);
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.recusa ? r.recusa : ""));
        }
    }
}

TEST_F(EtiquetasSaida, SolutionLabelNamesTheLineUnderTheCursorAndTheChoiceStays)
{
    qint64 at = 0, cod = 0;
    ASSERT_DB(at = internado(4321, QStringLiteral("MARIA DAS DORES")));
    ASSERT_DB(cod = novaSaida(at));
    linha(cod, novoProduto(QStringLiteral("DIPIRONA 1 G/2 ML AMPOLA"), 92002), QStringLiteral("1"));
    linha(cod, novoProduto(QStringLiteral("SORO GLICOSADO 5% 500 ML"), 92003), QStringLiteral("1"));
    QImage logo(24, 12, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    logo.save(&buffer, "PNG");
    sql("fatura", QStringLiteral("UPDATE EMPRESAS SET LOGO = :L"), {{QStringLiteral("L"), png}});
    ASSERT_DB(a.dados->MudaEmpresa(1));
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida2.last();

    struct Caso {
        int resposta;
        QString soro, rotulo6, rotulo8;
        bool titulo, data;
    };
    const Caso casos[] = {
        {Prompter::mrOk, QStringLiteral("SORO GLICOSADO 5% 500 ML"), QStringLiteral("Gotas/Min"), QStringLiteral("Término"),
         true, false},
        {Prompter::mrCancel, QString(), QStringLiteral("Med:"), QStringLiteral("Med:"), false, true},
    };
    for (const Caso &c : casos) {
        a.prompter.answers = {c.resposta};
        ReportDocument doc;
        ASSERT_DB(doc = s.Impressos.w_EtiquetaSoroClick());
        captura(doc, c.titulo ? "etiqueta-soro.pdf" : "etiqueta-medicamento.pdf");
        EXPECT_EQ(a.prompter.shown.back().text, "Etiqueta de Soro?");
        EXPECT_EQ(textos(doc, QStringLiteral("w_soro")), c.soro.isEmpty() ? QStringList() : QStringList{c.soro});
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabel6")), QStringList{c.rotulo6});
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabel8")), QStringList{c.rotulo8});
        EXPECT_EQ(textos(doc, QStringLiteral("w_titulosoro")).size(), c.titulo ? 1 : 0);
        EXPECT_EQ(textos(doc, QStringLiteral("QRLabel4")).size(), c.data ? 1 : 0);
        EXPECT_EQ(textos(doc, QStringLiteral("w_Saida")), QStringList{QString::number(cod)});
        bool comLogo = false;
        for (const ReportItem &i : doc.pages.at(0).items)
            comLogo = comLogo || (i.element == u"LOGO" && !i.image.isNull());
        EXPECT_TRUE(comLogo) << "the company's logo in the label's corner";
    }

    // OK on an exit whose grid has no line: the medicine label of the last run stays.
    const qint64 vazia = novaSaida(at);
    s.AbreSaida(vazia);
    a.prompter.answers = {Prompter::mrOk};
    ReportDocument doc;
    ASSERT_DB(doc = s.Impressos.w_EtiquetaSoroClick());
    EXPECT_EQ(textos(doc, QStringLiteral("QRLabel6")), QStringList{QStringLiteral("Med:")});
    EXPECT_TRUE(textos(doc, QStringLiteral("w_titulosoro")).isEmpty());
}

TEST_F(EtiquetasSaida, ListReceiptShowsTheExitNumberBarcodeAndThePatientWhenThereIsOne)
{
    qint64 at = 0;
    ASSERT_DB(at = internado(4321, QStringLiteral("MARIA DAS DORES")));
    proximoNumero("zelva", "GEN_SAIDA1", 731);
    const qint64 comPaciente = novaSaida(at);
    const qint64 semPaciente = novaSaida();
    const qint64 gaze = novoProduto(QStringLiteral("GAZE ESTÉRIL"));
    const qint64 luva = novoProduto(QStringLiteral("LUVA DE PROCEDIMENTO"));
    linha(comPaciente, gaze, QStringLiteral("4"));
    linha(semPaciente, luva, QStringLiteral("4"));
    const auto lista = [](const ReportDocument &doc) { return textos(doc).join(u' ').replace(u'\n', u' '); };
    TCad_Saida &s = abre();

    s.AbreSaida(comPaciente);
    ReportDocument doc;
    ASSERT_DB(doc = s.Impressos.BitBtn11Click());
    captura(doc, "cupom.pdf");
    confereBarras(doc, QStringLiteral("000731"));
    EXPECT_EQ(textos(doc, QStringLiteral("PACIENTE")), QStringList{QStringLiteral("MARIA DAS DORES")});
    EXPECT_TRUE(lista(doc).contains(QStringLiteral("%1 - GAZE ESTÉRIL").arg(gaze))) << lista(doc).toStdString();
    EXPECT_FALSE(lista(doc).contains(QStringLiteral("LUVA")));

    s.AbreSaida(semPaciente);
    ASSERT_DB(doc = s.Impressos.BitBtn11Click());
    confereBarras(doc, QStringLiteral("000732"));
    EXPECT_EQ(textos(doc, QStringLiteral("PACIENTE")).value(0), QString());
}

} // namespace
