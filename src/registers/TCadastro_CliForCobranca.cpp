// The collection notices of a client's open instalment, by e-mail and by WhatsApp.

#include "registers/TCadastro_CliFor.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TEmail.h"
#include "core/TSGBD.h"
#include "core/WhatsApp.h"
#include "data/Decimal.h"
#include "data/Field.h"
#include "data/Query.h"

namespace {

// Builds and sends two reminders from the row CPRLista stands on: each handler checks its
// preconditions, copies the row into a Parcela, adds client, company and user data, and hands the
// finished text to the mail or WhatsApp module. Values read through texto, daEmpresa and
// usuarioLogado come back empty when their source is absent, so a gap in the company record leaves
// a blank in the message. Neither handler writes to the instalment, so sending leaves no mark on
// it.
QString texto(Dataset &ds, const char *campo)
{
    // The active and isEmpty tests come before findField, so a closed or rowless dataset gives
    // empty text. An unknown column gives the same, so a caller cannot tell a misspelt name from a
    // blank value.
    const Field *f = ds.active() && !ds.isEmpty() ? ds.findField(QLatin1String(campo)) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

// Copies the current row so that its values outlive the query, which usuarioLogado destroys on
// return. With no row the map stays empty. Keys are the field names as the query reports them, and
// the map compares them by case, so lookups must spell them the same way.
QVariantMap linha(Query &q)
{
    QVariantMap m;
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            m.insert(q.field(i).fieldName(), q.value(i));
    return m;
}

// The logged user's mail account and contact numbers.
QVariantMap usuarioLogado()
{
    // Without a context or a database the map is empty; later lookups then give empty strings, and
    // 0 for the mail port.
    if (!ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
        return {};
    Query q(ContextoSistema::atual().sgbd->TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME, SMTP, SMTPUSERID, SMTPSENHA, EMAIL, PORTAEMAIL, EMAILAUTENTIC, EMAILSSL, "
                            "TELEFONE2, CELULAR\n"
                            "FROM USUARIOS\n"
                            "WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), ContextoSistema::atual().UsuarioEmUso.toInt());
    q.open();
    return linha(q);
}

// The dataset belongs to the shared data module, so callers must not delete it. It is opened on
// first use and left open; null means there is no context or no data module.
Dataset *empresa()
{
    if (!ContextoSistema::existe() || !ContextoSistema::atual().dados)
        return nullptr;
    Dataset &e = ContextoSistema::atual().dados->Empresas();
    if (!e.active())
        e.open();
    return &e;
}

// Folds a missing company dataset into empty text, so the message code needs no null test.
QString daEmpresa(const char *campo)
{
    Dataset *e = empresa();
    return e ? texto(*e, campo) : QString();
}

// "(31) 3214-5000" from a number stored as a zero, the area code and eight digits.
QString telefoneComZero(const QString &t)
{
    // The cut is by position: in "03132145000", position 0 is the zero, 1-2 the area code "31",
    // 3-6 "3214" and 7-10 "5000". A number stored without the zero would come out shifted by one
    // digit, and an empty one gives "() -".
    return u'(' + t.mid(1, 2) + QStringLiteral(") ") + t.mid(3, 4) + u'-' + t.mid(7, 4);
}

// The fields are text ready for the message, except the due date, which stays a QDate because
// BitBtn15Click compares it with today.
struct Parcela {
    QString numero, documento, emissao, valor;
    QDate vencimento;
};

// Reads whatever row the cursor is on, so a caller must first make sure the list is open and not
// empty.
Parcela parcelaAtual(Dataset &lista)
{
    Parcela p;
    p.numero = texto(lista, "NUMEROCPR");
    p.documento = texto(lista, "DOCUMENTO");
    p.emissao = lista.fieldByName("EMISSAO").asDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The amount reaches the formatter as a Decimal and not as a double, which keeps binary
    // rounding out of the printed value.
    p.valor = Field::formatValue(QVariant::fromValue(lista.fieldByName("VALOR").asDecimal()),
                                 FieldType::Numeric, QStringLiteral("#,##0.00"));
    p.vencimento = lista.fieldByName("VENCIMENTO").asDate();
    return p;
}

} // namespace

QString TCadastro_CliFor::RemetenteWhatsapp()
{
    // The leading :: selects the free function; without it the name would find this method, which
    // would call itself without end.
    return ::RemetenteWhatsapp();
}

// The refusals come first, before any text is composed: no current instalment (silently), a title
// not yet due, a client without an e-mail address.
void TCadastro_CliFor::BitBtn15Click()
{
    if (!CPRLista.active() || CPRLista.isEmpty())
        return;
    const Parcela p = parcelaAtual(CPRLista);
    // The comparison is strict: for a title due on the 10th, the 9th is refused and the 10th
    // already passes.
    if (QDate::currentDate() < p.vencimento) {
        Prompter::current().warning(QStringLiteral("Titulo não Vencido, nao posso enviar cobrança"));
        return;
    }
    const QVariantMap usuario = usuarioLogado();
    auto doUsuario = [&usuario](const char *c) { return usuario.value(QLatin1String(c)).toString().trimmed(); };
    const QString para = texto(xCliente, "EMAIL");
    if (para.isEmpty()) {
        Prompter::current().error(QStringLiteral("Cliente não possui email cadastrado."));
        return;
    }
    const QString emailUsuario = doUsuario("EMAIL");
    const QString razao = daEmpresa("RAZAOSOCIAL");
    const QString telEmpresa = daEmpresa("TELEFONE");
    const QString tel2 = doUsuario("TELEFONE2");
    const QString celular = doUsuario("CELULAR");
    // One entry is one line of text, and an empty entry is a blank line. The client is asked to
    // quote p.numero in the subject of the receipt, which is a different field from the
    // p.documento shown as the title.
    const QStringList corpo{
        QStringLiteral("Bom dia!"),
        QString(),
        QStringLiteral("Gostaríamos muito de negociar com vocês o debito que consta em aberto conosco, e retomar a "
                       "parceria novamente, gentileza nos responder para que possamos conversar melhor."),
        QString(),
        QStringLiteral("Titulo º ") + p.documento + QStringLiteral(", Emisssão: ") + p.emissao
            + QStringLiteral(", no valor de R$ ") + p.valor,
        QString(),
        QStringLiteral("Aguardo!"),
        QString(),
        QString(),
        QStringLiteral("Dúvidas de como efetuar o pagamento? Veja como é simples:"),
        QString(),
        QStringLiteral("1 - Realizar pagamento em Bancos ou Casas Lotéricas"),
        QString(),
        QStringLiteral("Você pode realizar este pagamento em QUALQUER banco do país ou também em Casas Lotéricas. "
                       "Basta imprimir seu boleto bancário no anexo, levá-lo até um banco ou casa lotérica e realizar "
                       "o pagamento, como qualquer outra conta - Lembre-se de enviar o comprovante de pagamento para "
                       "o email ")
            + emailUsuario + QStringLiteral(" e guardar o mesmo."),
        QString(),
        QStringLiteral("2 - Através da Internet, pelo site do seu Banco (Internet Banking)"),
        QStringLiteral("Alguns poucos bancos perguntam o nome do Cedente (quem receberá o pagamento), então, basta "
                       "preencher este campo com \"")
            + razao
            + QStringLiteral("\". Confirme o pagamento e pronto, pagamento realizado com sucesso!"),
        QString(),
        QStringLiteral("Independentemente da forma de pagamento que você escolher, para que tenha certeza que o "
                       "débito será baixado, se faz necessário enviar o comprovante para o email ")
            + emailUsuario + QStringLiteral(" informando no assunto o seguinte código: ") + p.numero,
        QString(),
        QStringLiteral("Caso você já tenha efetuado o pagamento, favor desconsiderar esta mensagem."),
        QString(),
        QStringLiteral("Obrigado por sua atenção!"),
        QString(),
        doUsuario("A_NOME"),
        QStringLiteral("Departamento Financeiro"),
        QStringLiteral("Telefone da Empresa: ") + telefoneComZero(telEmpresa),
        QStringLiteral("Telefone: ") + telefoneComZero(tel2) + QStringLiteral("   Celular: (") + celular.mid(0, 2)
            + QStringLiteral(") ") + celular.mid(2, 5) + u'-' + celular.mid(7, 4),
        QStringLiteral("Email:") + emailUsuario,
        QStringLiteral("Site:") + daEmpresa("HTML1"),
        QString(),
        QStringLiteral("\"Antes de imprimir lembre-se do seu compromisso com o meio ambiente e do custo que você pode "
                       "evitar.\""),
    };
    // The mail object is created by the first notice and kept in m_email for the following ones.
    if (!m_email)
        m_email = std::make_unique<TEmail>();
    // The password is taken straight from the map and not through doUsuario, because trimming
    // could remove a space that belongs to it. The arguments are positional and nearly all
    // strings, so two swapped ones would still compile.
    const QString enviado = m_email->EnviarPorEMailSSL(
        doUsuario("SMTP"), doUsuario("SMTPUSERID"), usuario.value(QStringLiteral("PORTAEMAIL")).toInt(),
        QStringLiteral("PENDENCIA ") + razao + QStringLiteral(" X ") + texto(xCliente, "NOME"), corpo, emailUsuario,
        para, usuario.value(QStringLiteral("SMTPSENHA")).toString(), QString(), doUsuario("EMAILAUTENTIC"),
        doUsuario("EMAILSSL"));
    // A message that did not go has already been explained by the mail module: it is not
    // reported as sent.
    if (enviado.isEmpty())
        return;
    Prompter::current().information(QStringLiteral("Concluído envio de Cobrança !\nDe:") + emailUsuario
                                    + QStringLiteral("\nPara:") + para);
}

// What gates this notice is a document number on the title and a WhatsApp number on the client;
// the due date is not consulted.
void TCadastro_CliFor::BitBtn18Click()
{
    if (!CPRLista.active() || CPRLista.isEmpty())
        return;
    const Parcela p = parcelaAtual(CPRLista);
    if (p.documento.isEmpty()) {
        Prompter::current().warning(QStringLiteral("Titulo sem numeração. Impossivel enviar WhatsApp"));
        return;
    }
    const QString numero = texto(xCliente, "NUM0800");
    if (numero.isEmpty()) {
        Prompter::current().warning(
            QStringLiteral("Numero WhatsApp no Cadastro de Cliente não está preenchido\rImpossivel enviar mensagem"));
        return;
    }
    // WhatsApp shows text between asterisks in bold, so the pair around the client's name must
    // stay closed on both sides.
    const QString corpo = QStringLiteral("😨") + daEmpresa("APELIDO") + QStringLiteral("¿Bom dia!¿")
                          + QStringLiteral("Gostaríamos muito de negociar com vocês o debito que consta em aberto "
                                           "conosco, da empresa *")
                          + texto(xCliente, "NOME")
                          + QStringLiteral("*. Gentileza nos responder para que possamos conversar melhor. ")
                          + QStringLiteral("Titulo º ") + p.documento + QStringLiteral(", Emisssão: ") + p.emissao
                          + QStringLiteral(", no valor de R$ ") + p.valor
                          + QStringLiteral(" se encontra sem a respectiva baixa até o momento!");
    // 55 is Brazil's country calling code, so NUM0800 has to hold only area code and number:
    // "31987654321" is sent to "5531987654321".
    SendToWhatsapp(RemetenteWhatsapp(), QStringLiteral("55") + numero, QStringLiteral("jnenminpwgnn"),
                   QStringLiteral("text"), corpo, QStringLiteral("S"));
}
