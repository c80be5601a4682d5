// The purchase order's print command, the e-mail to the supplier with the printout attached,
// and the WhatsApp notice.

#include "purchasing/TCad_PC.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/AssinaturaPedido.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "core/TSGBD.h"
#include "core/WhatsApp.h"
#include "data/Field.h"
#include "data/Query.h"
#include "imagens/ImageStore.h"
#include "purchasing/TRelPC.h"
#include "reportkit/FuncoesRelatorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

using Kind = Prompter::Kind;

// A signature field counts as signed only when it holds a non-zero number: null and 0 both mean
// unsigned.
bool assinada(const Field &f)
{
    return !f.isNull() && f.asLargeInt() != 0;
}

// Gives an empty image when there is no image database or the field is unsigned, so the caller can
// assign the result without testing either case.
QImage figuraAssinatura(Transaction *imagens, const Field &assinatura)
{
    if (!imagens || !assinada(assinatura))
        return {};
    return QImage::fromData(ImageStore::assinatura(*imagens, int(assinatura.asLargeInt())));
}

// "(" + characters 1-2 + ") " + 3-6 + "-" + 7-10, the form the users' phones are mailed in.
QString telefoneUsuario(const QString &t)
{
    // The pieces are cut by position, so the digits must come without punctuation: "1133334444"
    // becomes "(11) 3333-4444". A shorter number leaves the later pieces empty instead of failing.
    return u'(' + t.mid(0, 2) + QStringLiteral(") ") + t.mid(2, 4) + u'-' + t.mid(6, 4);
}

} // namespace

// Stops the print or the e-mail when the company parameter EXIGIRASSINATURA is "S" and
// RecusaAssinaturaPedido reports something missing. It judges the net total and the three
// signatures as PC1 holds them at this moment, so pending product lines must be posted before the
// call.
void TCad_PC::ExigeAssinaturas()
{
    QString exige;
    LeParametroEmpresa(m_ctx, QStringLiteral("EXIGIRASSINATURA"), exige);
    if (exige.trimmed() != u"S")
        return;
    const QString falta = RecusaAssinaturaPedido(PC1.fieldByName("LIQUIDO").asDecimal(),
                                                 assinada(PC1.fieldByName("ASSINATURA1")),
                                                 assinada(PC1.fieldByName("ASSINATURA2")),
                                                 assinada(PC1.fieldByName("ASSINATURA3")));
    if (!falta.isEmpty())
        recusa(Kind::Error, falta);
}

// Checks and saves the order first, then builds the report, then sends it to one of three outputs:
// the image database, the file named in CaminhoAnexo, or the viewer. EnviaEmailFornecedor calls it
// with CaminhoAnexo filled to get its attachment, so a refusal in here also stops the e-mail.
void TCad_PC::ImprimePedido()
{
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return;
    // A product line still being typed is saved first, so the total the signatures go by is its.
    if (PC2.active() && PC2.isEditing())
        PC2.post();
    ExigeAssinaturas();
    // The total is brought up to date only while the third signature is missing; once it is there,
    // the total stays as it was signed. RecalculaTotalBruto posts the header, so this branch also
    // saves any header edit in progress.
    if (!assinada(PC1.fieldByName("ASSINATURA3")))
        RecalculaTotalBruto();
    if (xNaoPermiteAFsemPrevisaoOBS.trimmed() == u"S") {
        if (PC1.fieldByName("DATAENTR").isNull())
            recusa(Kind::Error, QStringLiteral("Data de Previsão Esta Vazia. Atenção!! Necessário preenchimento."));
        const QString pag = PC1.fieldByName("PAG").asString();
        // A payment form made of exactly 40 blanks is treated like an empty one.
        if (pag.isEmpty() || pag == QString(40, u' '))
            recusa(Kind::Warning, QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento."));
    }
    // Still needed for an order with the third signature, which skipped the recalculation above
    // and may have its header in edit.
    if (PC1.isEditing())
        Gravar();

    auto rel = std::make_unique<TRelPC>(m_dados);
    rel->FechaConsultas();
    // The slashes are the defaults for an order without the third signature; the block below
    // replaces the first with the signing date and empties the second.
    rel->Separador1 = rel->Separador2 = QStringLiteral("/");
    Transaction *imagens = m_dados.sgbd().TransImagens();
    rel->imgEmitente = figuraAssinatura(imagens, PC1.fieldByName("ASSINATURA1"));
    QString controladoria;
    LeParametroEmpresa(m_ctx, QStringLiteral("CONTROLADORIA"), controladoria);
    // The second signature's image goes on the report only when the company parameter
    // CONTROLADORIA is filled in, whether or not the order carries that signature.
    if (!controladoria.trimmed().isEmpty())
        rel->imgControladoria = figuraAssinatura(imagens, PC1.fieldByName("ASSINATURA2"));
    const Field &a3 = PC1.fieldByName("ASSINATURA3");
    rel->imgPresidente = figuraAssinatura(imagens, a3);
    if (assinada(a3)) {
        rel->Separador1 = PC1.fieldByName("DATAASS3").asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
        rel->Separador2.clear();
    }
    rel->Pedido(numero);
    rel->w_Titulo = PC1.fieldByName("TIPO").asString().trimmed() == u"P-Pedido"
                        ? QStringLiteral("Pedido de Compras")
                        : QStringLiteral("Tomada de Preços");

    // wSalvarGED serves one print only. It is cleared before the export, so a failure further down
    // does not turn the next ordinary print into another archiving.
    if (wSalvarGED) {
        wSalvarGED = false;
        const QString nome = QStringLiteral("PEDIDO DE COMPRA - ") + QString::number(numero);
        const QString arquivo = QDir(m_ctx.pastaPrograma).filePath(nome + QStringLiteral(".pdf"));
        const ExportResult r = ExportaRelatorioPDF(*rel, arquivo);
        QFile pdf(arquivo);
        if (r.ok && pdf.open(QIODevice::ReadOnly)) {
            // The PDF is written to the program folder, read back and stored under "PC1" plus the
            // order number, so order 250 gets the key "PC1250". The pointer is dereferenced below,
            // which relies on recusa not returning.
            Transaction *trImagens = m_dados.sgbd().TransImagens();
            if (!trImagens)
                recusa(Kind::Error, QStringLiteral("Banco de imagens não configurado"));
            ImageStore::anexa(*trImagens, QStringLiteral("PC1") + QString::number(numero), nome, QStringLiteral("PDF"),
                              pdf.readAll());
        } else if (!r.ok) {
            // A failed export is only reported here, and the order is still shown again at the
            // end. The attachment branch below refuses instead, because its caller must not go on
            // to send an e-mail without the file.
            Prompter::current().message(Kind::Error, r.message);
        }
    } else if (!CaminhoAnexo.isEmpty()) {
        const ExportResult r = ExportaRelatorioPDF(*rel, CaminhoAnexo);
        if (!r.ok)
            recusa(Kind::Error, r.message);
    } else if (mostraRelatorio) {
        mostraRelatorio(*rel, DiretoImpressora);
    }
    MostraPedido(numero);
}

// Builds the message line by line from its arguments alone, reading no dataset. The user's name
// appears twice, as the signature and beside the department.
QStringList TCad_PC::CorpoEmail(const QString &nomeUsuario, const QString &telefone2, const QString &celular,
                                const QString &razaoSocial, const QString &site, const QString &telefoneEmpresa)
{
    QStringList corpo{QStringLiteral("Prezado Sr(s). "),
                      QString(),
                      QString(),
                      QStringLiteral("Segue anexo Pedido de Compras/Autorização de fornecimento"),
                      QString(),
                      QString(),
                      QStringLiteral("Atenciosamente,"),
                      QString(),
                      nomeUsuario,
                      QString(),
                      razaoSocial,
                      site,
                      QStringLiteral("Setor de Compras - ") + nomeUsuario,
                      QStringLiteral("Telefone da Empresa: (") + telefoneEmpresa.mid(0, 2) + QStringLiteral(") ")
                          + telefoneEmpresa.mid(3, 4) + u'-' + telefoneEmpresa.mid(7, 4)};
    // One filled number is enough to add the line, which then carries both labels.
    if (!telefone2.trimmed().isEmpty() || !celular.trimmed().isEmpty())
        corpo << QStringLiteral("Telefone: ") + telefoneUsuario(telefone2) + QStringLiteral("   Celular: ")
                     + telefoneUsuario(celular);
    corpo << QString() << QStringLiteral("AVISO DE CONFIDENCIALIDADE") << QString()
          << QStringLiteral("Esta mensagem e seus anexos são de uso exclusivo de pessoas e entidades autorizadas pela")
          << razaoSocial + QStringLiteral(" e podem conter informações confidenciais e/ou privilegiadas. É proibido")
          << QStringLiteral("revelar, alterar, copiar, divulgar ou se beneficiar, direta ou indiretamente, destas")
          << QStringLiteral("informações sem a autorização de seus autores. Se você recebeu este e-mail por engano,")
          << QStringLiteral("por favor, informe o remetente e apague a mensagem imediatamente. A ") + razaoSocial
                 + QStringLiteral(" se reserva")
          << QStringLiteral("o direito de pleitear ressarcimento pelos prejuízos decorrentes do uso indevido das informações")
          << QStringLiteral("e de requerer a aplicação das penalidades cabíveis.");
    return corpo;
}

// Gathers the sender's mail settings and the recipient, has ImprimePedido write the PDF, then
// sends it. The recipient is settled before the print, so cancelling that question leaves no file
// behind.
void TCad_PC::EnviaEmailFornecedor()
{
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return;
    // A product line still being typed is saved first, so the total the signatures go by is its.
    if (PC2.active() && PC2.isEditing())
        PC2.post();
    ExigeAssinaturas();
    if (!assinada(PC1.fieldByName("ASSINATURA1")) || !assinada(PC1.fieldByName("ASSINATURA2"))
        || !assinada(PC1.fieldByName("ASSINATURA3"))) {
        // Reached when the signature rule let the order through although one of the three is
        // missing; the user decides, and any answer but Ok ends the command without a message.
        const int r = Prompter::current().message(Kind::Confirmation,
                                                  QStringLiteral("Atenção! Nem todas os responsáveis pelo Pedido\r"
                                                                 "assinaram eletronicamente. Deseja enviar email\r"
                                                                 "mesmo assim"),
                                                  Prompter::Ok | Prompter::Cancel);
        if (r != Prompter::mrOk)
            throw SilentAbort();
    }

    Query u(m_dados.sgbd().TransFatura());
    u.setSql(QStringLiteral("SELECT A_NOME, SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL, "
                            "TELEFONE2, CELULAR FROM USUARIOS WHERE CODIGO = :C"));
    u.setParam(QStringLiteral("C"), usuario());
    u.open();
    // The index follows the column order of the SELECT above: 0 is the name, 1 to 3 the SMTP
    // server, login and password, 4 the sender's address, 5 the port, 8 and 9 the phones.
    // Inserting a column in the middle shifts them all. Without a user row every value is empty
    // and the port becomes 0.
    auto doUsuario = [&u](int i) { return u.eof() ? QString() : u.field(i).asString().trimmed(); };

    QString destinatario;
    {
        Query f(transZelva());
        f.setSql(QStringLiteral("SELECT EMAIL FROM CADASTRO WHERE FORNECEDOR = :F"));
        f.setParam(QStringLiteral("F"), PC1.fieldByName("CLIFOR").value());
        destinatario = f.singleValue().toString().trimmed();
    }
    // The registered address is only the proposal; the user may type another, which is used for
    // this e-mail and not written back to CADASTRO.
    if (!Prompter::current().input(QStringLiteral("email do destinatário"), QStringLiteral("email..."), destinatario))
        throw SilentAbort();
    while (destinatario.endsWith(u' '))
        destinatario.chop(1);
    if (destinatario.isEmpty())
        recusa(Kind::Error, QStringLiteral("Cliente e/ou Fornecedor não possui email cadastrado."));

    const QString pasta = QDir(m_ctx.pastaPrograma).filePath(QStringLiteral("pdf"));
    QDir().mkpath(pasta);
    CaminhoAnexo = QDir(pasta).filePath(QStringLiteral("Pedido_de_Compra") + QString::number(numero) + QStringLiteral(".pdf"));
    // Clears CaminhoAnexo on every way out, exceptions included. Left filled, it would make the
    // next ordinary print go to this file instead of the viewer.
    struct Limpa {
        QString &caminho;
        ~Limpa() { caminho.clear(); }
    } limpa{CaminhoAnexo};
    ImprimePedido();
    // A copy, because CaminhoAnexo itself is emptied once the send returns.
    const QString anexo = CaminhoAnexo;

    Dataset &emp = m_dados.Empresas();
    if (!emp.active())
        emp.open();
    auto daEmpresa = [&emp](const char *c) {
        return emp.isEmpty() ? QString() : emp.fieldByName(QLatin1String(c)).asString().trimmed();
    };
    const QStringList corpo = CorpoEmail(doUsuario(0), doUsuario(8), doUsuario(9), daEmpresa("RAZAOSOCIAL"),
                                         daEmpresa("HTML1"), daEmpresa("TELEFONE"));
    TEmail email;
    const QString resultado =
        email.EnviarPorEMailSSL(doUsuario(1), doUsuario(2), doUsuario(5).toInt(),
                                QStringLiteral("Pedido de Compra nº ") + QString::number(numero), corpo, doUsuario(4),
                                destinatario, doUsuario(3), anexo, doUsuario(6), doUsuario(7));
    CaminhoAnexo.clear();
    // A send that failed was already told by the e-mail module; saying it was done would hide it.
    if (resultado.isEmpty())
        return;
    Prompter::current().message(Kind::Information, QStringLiteral("Concluído envio de Autorização de Fornecimento !"),
                                Prompter::Ok, QStringLiteral("Envio de E-Mail"));
}

// Only assembles the text from its arguments; the date is written as day/month/year and the amount
// with two decimals.
QString TCad_PC::TextoWhatsApp(const QString &apelido, qint64 numero, const QDate &data, const Decimal &liquido)
{
    return QStringLiteral("😄") + apelido + QStringLiteral("¿Bom dia!¿")
           + QStringLiteral("Gostaríamos muito de informar que a ") + QStringLiteral("Autorização nº ")
           + QString::number(numero) + QStringLiteral(", Emisssão: ") + data.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(", no valor de R$ ")
           + Field::formatValue(QVariant::fromValue(liquido), FieldType::Numeric, QStringLiteral("#,##0.00"))
           + QStringLiteral(". Segue Autorização de Fornecimento para ser faturado");
}

// Needs the supplier's number in NUM0800 and refuses when it is blank. Unlike the print and the
// e-mail, it neither checks signatures nor saves pending edits, so the text carries the date and
// net total PC1 holds now.
void TCad_PC::EnviaWhatsApp()
{
    const qint64 numero = PedidoMostrado();
    if (numero == 0)
        return;
    Query f(transZelva());
    f.setSql(QStringLiteral("SELECT NOME, NUM0800 FROM CADASTRO WHERE FORNECEDOR = :F"));
    f.setParam(QStringLiteral("F"), PC1.fieldByName("CLIFOR").value());
    f.open();
    const QString contato = f.eof() ? QString() : f.field(1).asString().trimmed();
    if (contato.isEmpty())
        recusa(Kind::Warning,
               QStringLiteral("Numero WhatsApp no Cadastro de Fornecedores não está preenchido\rImpossivel enviar mensagem"));
    Dataset &emp = m_dados.Empresas();
    if (!emp.active())
        emp.open();
    const QString apelido = emp.isEmpty() ? QString() : emp.fieldByName("APELIDO").asString().trimmed();
    const QString texto = TextoWhatsApp(apelido, numero, PC1.fieldByName("DATA").asDateTime().date(),
                                        PC1.fieldByName("LIQUIDO").asDecimal());
    // 55 is Brazil's country code, so NUM0800 must be registered without it.
    SendToWhatsapp(RemetenteWhatsapp(), QStringLiteral("55") + contato, QStringLiteral("rodazururare"),
                   QStringLiteral("text"), texto, QStringLiteral("S"));
}
