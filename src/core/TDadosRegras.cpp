// Rules of the shared datasets: values of a new row, audit columns stamped on edit and post,
// and the refusal to renumber a cost centre that documents already use.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDadosInterno.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"

using namespace tdados;

// Attaches the rules of one component to its dataset. Meant to run once per dataset, since a
// second call would add the same rules again.
void TDados::instalaRegras(Componente c, Dataset &ds)
{
    instalaRegrasInsercao(c, ds);
    instalaRegrasEdicao(c, ds);
    instalaRegrasCampos(c, ds);
    instalaRegrasFinanceiro(c, ds);
    instalaRegrasMovimentos(c, ds);
}

// Components without a case get no insertion rule. The lambdas run later, when a row is created,
// so master rows and the current user are read at that moment and not at installation.
void TDados::instalaRegrasInsercao(Componente c, Dataset &ds)
{
    using C = Componente;
    // Values of a new row are set as it is created: a row left with nothing typed is
    // cancelled, not posted, when the user moves away.
    auto nova = [&ds](auto fn) { ds.onNewRecord.addRule(std::move(fn)); };
    switch (c) {
    case C::Custo:
        nova([](Dataset &d) {
            d.fieldByName("CODKANDRO").setValue(1);
            d.fieldByName("MOVIMENTAESTOQUE").setValue(QStringLiteral("S"));
            d.fieldByName("ATIVO").setValue(QStringLiteral("S"));
        });
        break;
    case C::Produtos:
        nova([](Dataset &d) {
            d.fieldByName("CONTROLADO").setValue(QStringLiteral("N"));
            // Zeros rather than nulls, because SQL arithmetic with a null gives null.
            for (const char *campo : {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "RESUPRIMENTO"})
                d.fieldByName(campo).setValue(0);
            d.fieldByName("ATIVO").setValue(QStringLiteral("S"));
            d.fieldByName("PADRAO").setValue(QStringLiteral("S"));
        });
        break;
    case C::Fornec:
        nova([this](Dataset &d) {
            // The company row supplies the default state and city, so the dataset is opened on
            // demand before it is read.
            Dataset &empresa = Empresas();
            if (!empresa.active())
                empresa.open();
            d.fieldByName("UF").setValue(valorAtual(empresa, "UF"));
            d.fieldByName("ATIVO").setValue(QStringLiteral("S"));
            const QVariant cidade = valorAtual(empresa, "CIDADE");
            // Trailing blanks are dropped, and a missing city stays null instead of becoming an
            // empty text.
            d.fieldByName("CIDADE").setValue(cidade.isValid() ? QVariant(cidade.toString().trimmed()) : QVariant());
            QString irrf;
            LeParametroEmpresa(m_ctx, QStringLiteral("padraoircf"), irrf);
            // Table 2 is chosen when the parameter is S; any other answer, blank included, gives
            // 1.
            d.fieldByName("TABIR").setValue(irrf == u"S" ? 2 : 1);
            d.fieldByName("CODIGO").setValue(VendedorCODIGO());
            // Starts equal to CODIGO. The edit rule later overwrites this one with whoever edits,
            // while CODIGO keeps the creator.
            d.fieldByName("A_CODIGO1").setValue(VendedorCODIGO());
            d.fieldByName("TIPO").setValue(QStringLiteral("Fornecedor"));
        });
        break;
    case C::Vendedor:
        nova([this](Dataset &d) {
            Dataset &empresa = Empresas();
            if (!empresa.active())
                empresa.open();
            // An expiry is always given, a little under two years and nine months ahead.
            d.fieldByName("EXPIRA").setValue(hoje().addDays(1000));
            d.fieldByName("CIDADE").setValue(valorAtual(empresa, "CIDADE"));
            d.fieldByName("UF").setValue(valorAtual(empresa, "UF"));
            d.fieldByName("MAQUINAS").setValue(1);
            d.fieldByName("HTML").setValue(m_ctx.sitecoorporativo);
        });
        break;
    case C::Acesso:
        nova([this](Dataset &d) {
            // USER1 and DATA1 record the creation; the edit rule writes USER2 and DATA2 and leaves
            // these alone.
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("DATA1").setValue(agora());
        });
        break;
    case C::MatMed:
        nova([](Dataset &d) {
            d.fieldByName("A_ATIVO").setValue(QStringLiteral("S"));
            d.fieldByName("MAXDIA").setValue(999);
        });
        break;
    case C::PC1:
        nova([this](Dataset &d) {
            d.fieldByName("DATA").setValue(hoje());
            d.fieldByName("CODIGO").setValue(VendedorCODIGO());
            d.fieldByName("A_CODIGO1").setValue(VendedorCODIGO());
            // The amounts start at zero so that totals can be built on them without testing for
            // null.
            for (const char *campo : {"TOTAL", "DESCONTO", "IMPOSTO", "PARCELA"})
                d.fieldByName(campo).setValue(0);
        });
        break;
    case C::PC2:
        // Ties the item to the order PC1 stands on when the row is created, so PC1 must already be
        // on the right order and have its number.
        nova([this](Dataset &d) { d.fieldByName("PEDIDOPC").setValue(valorAtual(PC1(), "NUMERO")); });
        break;
    case C::Saida2:
        nova([this](Dataset &d) {
            // The link is read from the current Saida1 row at creation; moving Saida1 afterwards
            // does not change it.
            d.fieldByName("CODSAIDA").setValue(valorAtual(Saida1(), "CODSAIDA"));
            d.fieldByName("QUANTIDADE").setValue(1);
            d.fieldByName("CUSTO").setValue(0);
            d.fieldByName("CODIGO").setValue(VendedorCODIGO());
        });
        break;
    case C::GrupoFornec:
        nova([this](Dataset &d) {
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("DATA1").setValue(agora());
            d.fieldByName("IP").setValue(m_ctx.IPMaquina);
            d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
        });
        break;
    case C::Manipulado:
        nova([](Dataset &d) { d.fieldByName("ATIVO").setValue(QStringLiteral("S")); });
        break;
    case C::ProdManipulado:
        nova([this](Dataset &d) {
            // The component belongs to the formula that is current in Manipulado when the row is
            // created.
            d.fieldByName("MANIPULADO").setValue(valorAtual(Manipulado(), "INDICE"));
            d.fieldByName("QTDE").setValue(1);
        });
        break;
    case C::CtrlProducao:
        nova([](Dataset &d) {
            d.fieldByName("DATA").setValue(hoje());
            // Two calendar months, not sixty days. Qt moves to the last day of a shorter month, so
            // 31 December gives the last day of February.
            d.fieldByName("VALIDADE").setValue(hoje().addMonths(2));
        });
        break;
    case C::CtrlProducaoItem:
        nova([this](Dataset &d) { d.fieldByName("CTRLPRODUCAO").setValue(valorAtual(CtrlProducao(), "INDICE")); });
        break;
    case C::CtrlAmostra:
        nova([this](Dataset &d) {
            // Samples and production items both hang on the current CtrlProducao row through its
            // INDICE.
            d.fieldByName("CTRLPRODUCAO").setValue(valorAtual(CtrlProducao(), "INDICE"));
            d.fieldByName("DATA").setValue(hoje());
        });
        break;
    case C::rCPS2:
        // The line belongs to the current account through CODIGOCPS; CODIGOCPS2 is the line's
        // own key, which keeps the expected value of its generator.
        nova([this](Dataset &d) {
            Dataset &cps = CPS1();
            d.fieldByName("CODIGOCPS").setValue(valorAtual(cps, "CODIGOCPS"));
            // The account's responsible doctor is just a starting value and can be changed on the
            // line.
            d.fieldByName("A_MEDICOS").setValue(valorAtual(cps, "MEDRESP"));
            d.fieldByName("QUANTIDADE").setValue(1);
            d.fieldByName("GLOSA").setValue(0);
            d.fieldByName("VIA").setValue(QStringLiteral("0"));
            d.fieldByName("DATA").setValue(hoje());
            d.fieldByName("HORA").setValue(QTime::currentTime());
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("DATA1").setValue(agora());
            d.fieldByName("IP").setValue(m_ctx.IPMaquina);
            d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
        });
        break;
    case C::Inter2:
        nova([this](Dataset &d) { Inter2NovaGuia(d); });
        break;
    case C::Inter32:
        nova([this](Dataset &d) {
            // Date and treatment are copied from the current guide, but the account key comes from
            // CPS1, so both datasets must stand on the same account when the line is created.
            Dataset &guia = Inter2();
            d.fieldByName("A_DATA").setValue(valorAtual(guia, "A_DATA"));
            d.fieldByName("CODIGOINT").setValue(valorAtual(CPS1(), "CODIGOCPS"));
            d.fieldByName("CODIGO").setValue(VendedorCODIGO());
            d.fieldByName("CUSTO").setValue(0);
            d.fieldByName("COBRAR").setValue(QStringLiteral("S"));
            d.fieldByName("TRATAMENTO").setValue(valorAtual(guia, "TRATAMENTO"));
            d.fieldByName("GLOSA").setValue(0);
            d.fieldByName("USER1").setValue(VendedorCODIGO());
            d.fieldByName("DATA1").setValue(agora());
        });
        break;
    default:
        break;
    }
}

// A new guide of the current patient account takes the next instalment number of that account,
// read in the dataset's own transaction so the guide posted just before counts.
void TDados::Inter2NovaGuia(Dataset &d)
{
    // Read once and used both to search for the highest instalment and as the key of the new
    // guide, so the number and the guide refer to the same account.
    const QVariant conta = valorAtual(CPS1(), "CODIGOCPS");
    Query &q = PesquisaGeral();
    q.close();
    q.setSql(QStringLiteral("SELECT MAX( PARCELA ) AS MAXIMO FROM INTER2\n"
                            "WHERE CODIGOINT = :CODIGOINT"));
    q.setParam(QStringLiteral("CODIGOINT"), conta);
    q.open();
    // MAX over no rows gives one row holding null, so the first guide gets 1. With instalments 1,
    // 2 and 5 the next is 6: gaps are not filled.
    const int parcela = q.eof() || q.field(0).isNull() ? 1 : q.field(0).asInteger() + 1;
    // PesquisaGeral is shared with other routines, so it is released as soon as the number is
    // known.
    q.close();

    d.fieldByName("CODIGOINT").setValue(conta);
    d.fieldByName("TIPOGUIA").setValue(valorAtual(CPS1(), "A_TIPO"));
    d.fieldByName("A_DATA").setValue(hoje());
    d.fieldByName("A_HORA").setValue(QTime::currentTime());
    d.fieldByName("CODIGO").setValue(VendedorCODIGO());
    d.fieldByName("CONVENIO").setValue(valorAtual(CPS1(), "CONVENIO"));
    d.fieldByName("PARCELA").setValue(parcela);
    for (const char *campo : {"A_VALOR", "A_VIA", "FATURANO", "A_VALOR1"})
        d.fieldByName(campo).setValue(0);
    d.fieldByName("FATURA").setValue(1);
    d.fieldByName("USER1").setValue(VendedorCODIGO());
    d.fieldByName("DATA1").setValue(agora());
    d.fieldByName("IP").setValue(m_ctx.IPMaquina);
    d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
}

// Chooses between two moments. An afterEdit rule runs as editing starts and does not touch new
// rows; a beforePost rule runs for inserts and edits alike, and so tests the state where the two
// must differ.
void TDados::instalaRegrasEdicao(Componente c, Dataset &ds)
{
    using C = Componente;
    switch (c) {
    case C::Paciente:
        ds.beforePost.addRule([this](Dataset &d) {
            // Creator and registration date are written for a new patient and never on an edit;
            // the last user below is written on both.
            if (d.state() == Dataset::State::Insert) {
                d.fieldByName("CODIGO").setValue(VendedorCODIGO());
                d.fieldByName("CADASTRADOEM").setValue(hoje());
            }
            d.fieldByName("A_CODIGO1").setValue(VendedorCODIGO());
        });
        break;
    case C::Contatos:
        ds.beforePost.addRule([this](Dataset &d) {
            // The key is taken from the supplier at post time, not when the row was started, so
            // Fornec must still be on that supplier when the contact is saved. An edited contact
            // keeps its supplier.
            if (d.state() == Dataset::State::Insert)
                d.fieldByName("CLIFOR").setValue(valorAtual(Fornec(), "FORNECEDOR"));
        });
        break;
    case C::PC1:
        ds.afterEdit.addRule([this](Dataset &d) { d.fieldByName("A_CODIGO1").setValue(VendedorCODIGO()); });
        break;
    case C::PC3:
        ds.beforePost.addRule([this](Dataset &d) {
            // Linked at post like the contacts: PC1 must not move to another order while the new
            // row is open.
            if (d.state() == Dataset::State::Insert)
                d.fieldByName("NUMERO").setValue(valorAtual(PC1(), "NUMERO"));
        });
        break;
    case C::Entra2:
        ds.beforePost.addRule([this](Dataset &d) {
            // The receipt number is taken from Entra1 when the item is posted, so the header needs
            // its number by then. Editing an item does not move it to another receipt.
            if (d.state() == Dataset::State::Insert)
                d.fieldByName("ENTRADA").setValue(valorAtual(Entra1(), "NUMERO"));
        });
        break;
    case C::Entra3:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert)
                d.fieldByName("NUMERO").setValue(valorAtual(Entra1(), "NUMERO"));
        });
        break;
    case C::Acesso:
        // The time recorded is when the edit began, which may be well before the row is saved.
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATA2").setValue(agora());
        });
        break;
    case C::Fornec:
        // User, last editor and time are stamped together; the creation fields set by the
        // insertion rule stay as they are.
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("A_CODIGO1").setValue(VendedorCODIGO());
            d.fieldByName("DATAINC2").setValue(agora());
        });
        break;
    case C::GrupoFornec:
        // Machine and version go to IP1 and VERSAO1, so the values of the creation in IP and
        // VERSAO are kept.
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATA2").setValue(agora());
            d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
            d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        });
        break;
    case C::Inter2:
        ds.afterEdit.addRule([this](Dataset &d) {
            d.fieldByName("USER2").setValue(VendedorCODIGO());
            d.fieldByName("DATA2").setValue(agora());
        });
        // Runs on new guides too, so IP1 and VERSAO1 are filled from the first post, while USER2
        // and DATA2 stay untouched until a guide is edited.
        ds.beforePost.addRule([this](Dataset &d) {
            d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
            d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        });
        break;
    case C::Substancia:
        ds.beforePost.addRule([](Dataset &d) {
            Field &f = d.fieldByName("SUB_DESC");
            // A null description is left null; writing back its upper-case text would turn it into
            // an empty string.
            if (!f.isNull())
                f.setAsString(f.asString().toUpper());
        });
        break;
    case C::Custo:
        // Keeps the code as it was before the user could change it. By the time of posting the
        // field already holds the new code, so CustoBeforePost depends on this value.
        ds.beforeEdit.addRule(
            [this](Dataset &d) { CodigoCCusto = d.fieldByName("CCUSTO").asInteger(); });
        ds.beforePost.addRule([this](Dataset &d) { CustoBeforePost(d); });
        break;
    default:
        break;
    }
}

// A cost centre whose code changes may not leave exits, entries or returns pointing to a code
// that no longer exists.
void TDados::CustoBeforePost(Dataset &d)
{
    // A new cost centre has no earlier code to protect, so inserts pass unchecked.
    if (d.state() != Dataset::State::Edit)
        return;
    const Field &codigo = d.fieldByName("CCUSTO");
    // An unchanged code needs no search, so edits to other columns skip the queries. A code that
    // was cleared counts as changed and is checked.
    if (!codigo.isNull() && codigo.asInteger() == CodigoCCusto)
        return;
    // The first column of the select must be the document's number, because that is what is added
    // to the message.
    struct Busca {
        const char *select;
        const char *mensagem;
    };
    // One entry for each document table, searched in this order. A further table that stores
    // CCUSTO and has a DATA column to sort by can be covered by adding an entry.
    static const Busca buscas[] = {
        {"select first 1 codsaida, ccusto from saida1",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na saída: "},
        {"select first 1 numero, ccusto from entra1",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "},
        {"select first 1 numero, ccusto from dev1",
         "Não foi possivel modificar Centro de Custo\rpois já foi utilizada na entrada: "},
    };
    for (const Busca &b : buscas) {
        Query q(transacaoDe(Banco::Zelva));
        // The sort makes the newest document the one that is named. The selects are plain ASCII,
        // whereas the messages carry accents and are therefore decoded as UTF-8 below.
        q.setSql(QString::fromLatin1(b.select) + QStringLiteral("\nwhere ccusto = :CCUSTO\norder by data desc"));
        // Searches for the old code, since that is the one existing documents hold.
        q.setParam(QStringLiteral("CCUSTO"), CodigoCCusto);
        q.open();
        // The first table with a match ends the search, so the user is told of one document even
        // if several use the code.
        if (!q.eof()) {
            const QString documento = q.field(0).asString();
            q.close();
            Prompter::current().warning(QString::fromUtf8(b.mensagem) + documento);
            // Thrown out of the beforePost rule, it stops the row from being posted. The user has
            // already seen the warning, so the exception brings no message of its own.
            throw SilentAbort();
        }
    }
}
