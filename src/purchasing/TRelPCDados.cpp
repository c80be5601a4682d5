/*
 * Decides the texts and visibility of a printed purchase document without drawing anything itself.
 * Titles, price printing and the signature block are worked out purely from the arguments, while
 * the letterhead and signatories are read from the company dataset, parameters, configuration and
 * user table. Signatory records feed the signature block, whose model-specific layouts apply only
 * when the title equals the purchase order title. No state is kept between calls.
 */
#include "purchasing/TRelPCDados.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Query.h"

namespace TRelPCDados {

// The type picks the title, and only a "P-Pedido" without products also changes the delivery and
// main section captions. Types are compared after trimming, but case and accents must match.
Titulos TitulosDoDocumento(const QString &tipo, bool temProdutos, const QString &labelTituloPC,
                           const QString &tituloChamador)
{
    Titulos t;
    const QString k = tipo.trimmed();
    if (k == u"P-Pedido") {
        if (temProdutos) {
            t.titulo = PedidoDeCompras;
        } else {
            t.titulo = QStringLiteral("Autorização de Serviços");
            t.entrega = QStringLiteral("Local p/ Prestação do Serviço(s)");
            t.principal = QStringLiteral("Dados da Prestação do Serviço(s)");
        }
    } else if (k == u"O-Orçamento") {
        t.titulo = QStringLiteral("Tomada de Preços");
    } else {
        t.titulo = tituloChamador.isEmpty() ? QStringLiteral("Pedido/Orcamento de Compras") : tituloChamador;
    }
    // Applied last so a non-blank label beats every title chosen above, the caller's included; the
    // section captions stay as the type set them.
    if (!labelTituloPC.trimmed().isEmpty())
        t.titulo = labelTituloPC;
    return t;
}

// Depends on the type alone, so a title replaced by a label does not hide the prices.
bool ImprimePrecos(const QString &tipo)
{
    return tipo.trimmed() == u"P-Pedido";
}

// Cuts by position and expects 14 unpunctuated characters: "12345678000199" becomes
// "12.345.678/0001-99".
QString FormataCNPJ(const QString &cnpj)
{
    const QString c = cnpj.trimmed();
    return c.mid(0, 2) + u'.' + c.mid(2, 3) + u'.' + c.mid(5, 3) + u'/' + c.mid(8, 4) + u'-' + c.mid(12, 2);
}

// Skips the first character and expects ten after it: "0AABBBBCCCC" becomes "(AA) BBBB-CCCC".
QString FormataTelefone(const QString &telefone)
{
    return u'(' + telefone.mid(1, 2) + QStringLiteral(") ") + telefone.mid(3, 4) + u'-' + telefone.mid(7, 4);
}

QString TextoProduto(const QString &nome, const QString &lote, const QDate &validade)
{
    QString t = nome.trimmed();
    if (!lote.trimmed().isEmpty())
        t += QStringLiteral(", Lt. ") + lote.trimmed();
    // A null date fails isValid, so products without expiry get no suffix; 9 March 2025 adds ",
    // Val. 09/03/25".
    if (validade.isValid())
        t += QStringLiteral(", Val. ") + validade.toString(QStringLiteral("dd/MM/yy"));
    return t;
}

Timbre LeTimbre(TDados &dados)
{
    Timbre t;
    Dataset &emp = dados.Empresas();
    // The dataset is shared through TDados: it is opened only if closed, and is left open.
    if (!emp.active())
        emp.open();
    auto campo = [&emp](const char *nome) {
        return emp.isEmpty() ? QString() : emp.fieldByName(QLatin1String(nome)).asString().trimmed();
    };
    const ContextoSistema &ctx = dados.contexto();
    auto parametro = [&ctx](const char *nome) {
        QString v;
        LeParametroEmpresa(ctx, QLatin1String(nome), v);
        return v.trimmed();
    };
    // The fallback works field by field, so one letterhead can mix parameter values with company
    // values.
    auto escolhe = [&](const char *nomeParametro, const char *nomeCampo) {
        const QString p = parametro(nomeParametro);
        return p.isEmpty() ? campo(nomeCampo) : p;
    };
    t.razao = escolhe("RAZAOPedidoCompras", "RAZAOSOCIAL");
    t.endereco = escolhe("ENDERECOPedidoCompras", "ENDERECO");
    t.bairro = escolhe("BAIRROPedidoCompras", "BAIRRO");
    t.cep = escolhe("CEPPedidoCompras", "CEP");
    t.cidade = escolhe("CIDADEPedidoCompras", "CIDADE");
    const QString cnpj = parametro("CNPJPedidoCompras");
    // Only the company's number is formatted; a parameter is printed as typed, apart from
    // trimming.
    t.cnpj = cnpj.isEmpty() ? FormataCNPJ(campo("CNPJ")) : cnpj;
    QString email = campo("EMAIL");
    // Email precedence, highest first: company parameter, configuration entry, company record. The
    // record's address is passed as the default for the configuration read.
    if (const IniFile *ini = ctx.IniConfig())
        email = ini->readString(QStringLiteral("main"), QStringLiteral("emailcompras"), email);
    const QString emailParametro = parametro("EMAILPedidoCompras");
    t.email = emailParametro.isEmpty() ? email : emailParametro;
    t.telefone = campo("TELEFONE");
    if (!emp.isEmpty())
        t.logo = emp.fieldByName("LOGO").value().toByteArray();
    return t;
}

Signatario SignatarioDe(TDados &dados, qint64 codigo)
{
    Signatario s;
    // Code 0 means nobody, so the query is spared; like an unknown code, it returns a record
    // without `existe` set.
    if (codigo == 0)
        return s;
    Query q(dados.sgbd().TransFatura());
    q.setSql(QStringLiteral("SELECT A_NOME, EMAIL, TELEFONE2, FUNCAO FROM USUARIOS WHERE CODIGO = :C"));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    if (q.eof())
        return s;
    // Set for any row found, even one with blank columns, so callers can tell a missing user from
    // an incomplete one.
    s.existe = true;
    // Fields are read by position and must follow the SELECT order.
    s.nome = q.field(0).asString().trimmed();
    s.email = q.field(1).asString().trimmed();
    s.telefone2 = q.field(2).asString().trimmed();
    s.funcao = q.field(3).asString().trimmed();
    return s;
}

BlocoAssinatura MontaAssinaturas(const EntradaAssinatura &e)
{
    BlocoAssinatura b;
    b.esquerdaVisivel = e.gerencia;
    // Without a registered buyer, the logged-in user's name and email stand in, with the company
    // telephone. A buyer lacking a telephone also gets the company's.
    if (e.comprador.existe) {
        b.nomeComprador = e.comprador.nome;
        b.emailComprador = e.comprador.email;
        b.telefoneComprador = FormataTelefone(e.comprador.telefone2.isEmpty() ? e.telefoneEmpresa : e.comprador.telefone2);
    } else {
        b.nomeComprador = e.logado.nome;
        b.emailComprador = e.logado.email;
        b.telefoneComprador = FormataTelefone(e.telefoneEmpresa);
    }
    // The comparison is on the title text, so any other title keeps the block as filled so far,
    // whatever the model.
    if (e.titulo != PedidoDeCompras)
        return b;
    auto funcao = [](const Signatario &s, const QString &padrao) { return s.funcao.isEmpty() ? padrao : s.funcao; };
    const QString modelo = e.modelo.trimmed();
    if (modelo == u"S") {
        b.emailVisivel = b.telefoneVisivel = b.separador2Visivel = false;
        b.funcaoVisivel = true;
        // Models "S" and "C" show the left signature even when `gerencia` is false; "N" leaves
        // that choice alone.
        b.esquerdaVisivel = true;
        b.legendaEsquerda = funcao(e.controladoria, QStringLiteral("Lider do Processo"));
        b.funcaoComprador = funcao(e.comprador, QStringLiteral("Comprador"));
        b.legendaDireita = funcao(e.superintendente, QStringLiteral("Diretoria"));
    } else if (modelo == u"C") {
        b.nomeVisivel = b.emailVisivel = b.telefoneVisivel = false;
        b.separador1Visivel = b.separador2Visivel = false;
        b.legendaData = QStringLiteral("Comprador");
        // The buyer's picture moves to the date column, whose separators are hidden above and
        // whose caption becomes "Comprador".
        b.figuraCompradorNaData = true;
        b.linhaComprador = false;
        b.esquerdaVisivel = true;
        b.legendaEsquerda = funcao(e.controladoria, QStringLiteral("Gestor"));
        b.legendaDireita = funcao(e.superintendente, QStringLiteral("Superintendente"));
    } else if (modelo == u"N") {
        // The president is used only when there is no superintendent: an existing superintendent
        // with a blank function gives "Gestor", not the president's function.
        b.legendaDireita = funcao(e.superintendente.existe ? e.superintendente : e.presidente, QStringLiteral("Gestor"));
        b.funcaoVisivel = true;
        b.funcaoComprador = funcao(e.comprador.existe ? e.comprador : e.logado, QStringLiteral("Comprador"));
    }
    return b;
}

} // namespace TRelPCDados
