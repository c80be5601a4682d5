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

void TDados::instalaRegras(Componente c, Dataset &ds)
{
    instalaRegrasInsercao(c, ds);
    instalaRegrasEdicao(c, ds);
    instalaRegrasCampos(c, ds);
    instalaRegrasFinanceiro(c, ds);
    instalaRegrasMovimentos(c, ds);
}

void TDados::instalaRegrasInsercao(Componente c, Dataset &ds)
{
    using C = Componente;
    // Values of a new row are set as it is created: a row left with nothing typed is
    // cancelled, not posted, when the user moves away.
    auto nova = [&ds](auto fn) { ds.onNewRecord.addRule(std::move(fn)); };
    switch (c) {
    case C::Custo:
        nova([](Dataset &d) {
            poe(d, "CODKANDRO", 1);
            poe(d, "MOVIMENTAESTOQUE", QStringLiteral("S"));
            poe(d, "ATIVO", QStringLiteral("S"));
        });
        break;
    case C::Produtos:
        nova([](Dataset &d) {
            poe(d, "CONTROLADO", QStringLiteral("N"));
            for (const char *campo : {"SALDOANTERIOR", "ENTRADA", "SAIDA", "DEVOLUCAO", "RESUPRIMENTO"})
                poe(d, campo, 0);
            poe(d, "ATIVO", QStringLiteral("S"));
            poe(d, "PADRAO", QStringLiteral("S"));
        });
        break;
    case C::Fornec:
        nova([this](Dataset &d) {
            Dataset &empresa = Empresas();
            if (!empresa.active())
                empresa.open();
            poe(d, "UF", valorAtual(empresa, "UF"));
            poe(d, "ATIVO", QStringLiteral("S"));
            const QVariant cidade = valorAtual(empresa, "CIDADE");
            poe(d, "CIDADE", cidade.isValid() ? QVariant(cidade.toString().trimmed()) : QVariant());
            QString irrf;
            LeParametroEmpresa(m_ctx, QStringLiteral("padraoircf"), irrf);
            poe(d, "TABIR", irrf == u"S" ? 2 : 1);
            poe(d, "CODIGO", VendedorCODIGO());
            poe(d, "A_CODIGO1", VendedorCODIGO());
            poe(d, "TIPO", QStringLiteral("Fornecedor"));
        });
        break;
    case C::Vendedor:
        nova([this](Dataset &d) {
            Dataset &empresa = Empresas();
            if (!empresa.active())
                empresa.open();
            poe(d, "EXPIRA", hoje().addDays(1000));
            poe(d, "CIDADE", valorAtual(empresa, "CIDADE"));
            poe(d, "UF", valorAtual(empresa, "UF"));
            poe(d, "MAQUINAS", 1);
            poe(d, "HTML", m_ctx.sitecoorporativo);
        });
        break;
    case C::Acesso:
        nova([this](Dataset &d) {
            poe(d, "USER1", VendedorCODIGO());
            poe(d, "DATA1", agora());
        });
        break;
    case C::MatMed:
        nova([](Dataset &d) {
            poe(d, "A_ATIVO", QStringLiteral("S"));
            poe(d, "MAXDIA", 999);
        });
        break;
    case C::PC1:
        nova([this](Dataset &d) {
            poe(d, "DATA", hoje());
            poe(d, "CODIGO", VendedorCODIGO());
            poe(d, "A_CODIGO1", VendedorCODIGO());
            for (const char *campo : {"TOTAL", "DESCONTO", "IMPOSTO", "PARCELA"})
                poe(d, campo, 0);
        });
        break;
    case C::PC2:
        nova([this](Dataset &d) { poe(d, "PEDIDOPC", valorAtual(PC1(), "NUMERO")); });
        break;
    case C::Saida2:
        nova([this](Dataset &d) {
            poe(d, "CODSAIDA", valorAtual(Saida1(), "CODSAIDA"));
            poe(d, "QUANTIDADE", 1);
            poe(d, "CUSTO", 0);
            poe(d, "CODIGO", VendedorCODIGO());
        });
        break;
    case C::GrupoFornec:
        nova([this](Dataset &d) {
            poe(d, "USER1", VendedorCODIGO());
            poe(d, "DATA1", agora());
            poe(d, "IP", m_ctx.IPMaquina);
            poe(d, "VERSAO", m_ctx.VersaoSistema);
        });
        break;
    case C::Manipulado:
        nova([](Dataset &d) { poe(d, "ATIVO", QStringLiteral("S")); });
        break;
    case C::ProdManipulado:
        nova([this](Dataset &d) {
            poe(d, "MANIPULADO", valorAtual(Manipulado(), "INDICE"));
            poe(d, "QTDE", 1);
        });
        break;
    case C::CtrlProducao:
        nova([](Dataset &d) {
            poe(d, "DATA", hoje());
            poe(d, "VALIDADE", hoje().addMonths(2));
        });
        break;
    case C::CtrlProducaoItem:
        nova([this](Dataset &d) { poe(d, "CTRLPRODUCAO", valorAtual(CtrlProducao(), "INDICE")); });
        break;
    case C::CtrlAmostra:
        nova([this](Dataset &d) {
            poe(d, "CTRLPRODUCAO", valorAtual(CtrlProducao(), "INDICE"));
            poe(d, "DATA", hoje());
        });
        break;
    case C::rCPS2:
        // The line belongs to the current account through CODIGOCPS; CODIGOCPS2 is the line's
        // own key, which keeps the expected value of its generator.
        nova([this](Dataset &d) {
            Dataset &cps = CPS1();
            poe(d, "CODIGOCPS", valorAtual(cps, "CODIGOCPS"));
            poe(d, "A_MEDICOS", valorAtual(cps, "MEDRESP"));
            poe(d, "QUANTIDADE", 1);
            poe(d, "GLOSA", 0);
            poe(d, "VIA", QStringLiteral("0"));
            poe(d, "DATA", hoje());
            poe(d, "HORA", QTime::currentTime());
            poe(d, "USER1", VendedorCODIGO());
            poe(d, "DATA1", agora());
            poe(d, "IP", m_ctx.IPMaquina);
            poe(d, "VERSAO", m_ctx.VersaoSistema);
        });
        break;
    case C::Inter2:
        nova([this](Dataset &d) { Inter2NovaGuia(d); });
        break;
    case C::Inter32:
        nova([this](Dataset &d) {
            Dataset &guia = Inter2();
            poe(d, "A_DATA", valorAtual(guia, "A_DATA"));
            poe(d, "CODIGOINT", valorAtual(CPS1(), "CODIGOCPS"));
            poe(d, "CODIGO", VendedorCODIGO());
            poe(d, "CUSTO", 0);
            poe(d, "COBRAR", QStringLiteral("S"));
            poe(d, "TRATAMENTO", valorAtual(guia, "TRATAMENTO"));
            poe(d, "GLOSA", 0);
            poe(d, "USER1", VendedorCODIGO());
            poe(d, "DATA1", agora());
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
    const QVariant conta = valorAtual(CPS1(), "CODIGOCPS");
    Query &q = PesquisaGeral();
    q.close();
    q.setSql(QStringLiteral("SELECT MAX( PARCELA ) AS MAXIMO FROM INTER2\n"
                            "WHERE CODIGOINT = :CODIGOINT"));
    q.setParam(QStringLiteral("CODIGOINT"), conta);
    q.open();
    const int parcela = q.eof() || q.field(0).isNull() ? 1 : q.field(0).asInteger() + 1;
    q.close();

    poe(d, "CODIGOINT", conta);
    poe(d, "TIPOGUIA", valorAtual(CPS1(), "A_TIPO"));
    poe(d, "A_DATA", hoje());
    poe(d, "A_HORA", QTime::currentTime());
    poe(d, "CODIGO", VendedorCODIGO());
    poe(d, "CONVENIO", valorAtual(CPS1(), "CONVENIO"));
    poe(d, "PARCELA", parcela);
    for (const char *campo : {"A_VALOR", "A_VIA", "FATURANO", "A_VALOR1"})
        poe(d, campo, 0);
    poe(d, "FATURA", 1);
    poe(d, "USER1", VendedorCODIGO());
    poe(d, "DATA1", agora());
    poe(d, "IP", m_ctx.IPMaquina);
    poe(d, "VERSAO", m_ctx.VersaoSistema);
}

void TDados::instalaRegrasEdicao(Componente c, Dataset &ds)
{
    using C = Componente;
    switch (c) {
    case C::Paciente:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert) {
                poe(d, "CODIGO", VendedorCODIGO());
                poe(d, "CADASTRADOEM", hoje());
            }
            poe(d, "A_CODIGO1", VendedorCODIGO());
        });
        break;
    case C::Contatos:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert)
                poe(d, "CLIFOR", valorAtual(Fornec(), "FORNECEDOR"));
        });
        break;
    case C::PC1:
        ds.afterEdit.addRule([this](Dataset &d) { poe(d, "A_CODIGO1", VendedorCODIGO()); });
        break;
    case C::PC3:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert)
                poe(d, "NUMERO", valorAtual(PC1(), "NUMERO"));
        });
        break;
    case C::Entra2:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert)
                poe(d, "ENTRADA", valorAtual(Entra1(), "NUMERO"));
        });
        break;
    case C::Entra3:
        ds.beforePost.addRule([this](Dataset &d) {
            if (d.state() == Dataset::State::Insert)
                poe(d, "NUMERO", valorAtual(Entra1(), "NUMERO"));
        });
        break;
    case C::Acesso:
        ds.afterEdit.addRule([this](Dataset &d) {
            poe(d, "USER2", VendedorCODIGO());
            poe(d, "DATA2", agora());
        });
        break;
    case C::Fornec:
        ds.afterEdit.addRule([this](Dataset &d) {
            poe(d, "USER2", VendedorCODIGO());
            poe(d, "A_CODIGO1", VendedorCODIGO());
            poe(d, "DATAINC2", agora());
        });
        break;
    case C::GrupoFornec:
        ds.afterEdit.addRule([this](Dataset &d) {
            poe(d, "USER2", VendedorCODIGO());
            poe(d, "DATA2", agora());
            poe(d, "IP1", m_ctx.IPMaquina);
            poe(d, "VERSAO1", m_ctx.VersaoSistema);
        });
        break;
    case C::Inter2:
        ds.afterEdit.addRule([this](Dataset &d) {
            poe(d, "USER2", VendedorCODIGO());
            poe(d, "DATA2", agora());
        });
        ds.beforePost.addRule([this](Dataset &d) {
            poe(d, "IP1", m_ctx.IPMaquina);
            poe(d, "VERSAO1", m_ctx.VersaoSistema);
        });
        break;
    case C::Substancia:
        ds.beforePost.addRule([](Dataset &d) {
            Field &f = d.fieldByName("SUB_DESC");
            if (!f.isNull())
                f.setAsString(f.asString().toUpper());
        });
        break;
    case C::Custo:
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
    if (d.state() != Dataset::State::Edit)
        return;
    const Field &codigo = d.fieldByName("CCUSTO");
    if (!codigo.isNull() && codigo.asInteger() == CodigoCCusto)
        return;
    struct Busca {
        const char *select;
        const char *mensagem;
    };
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
        q.setSql(QString::fromLatin1(b.select) + QStringLiteral("\nwhere ccusto = :CCUSTO\norder by data desc"));
        q.setParam(QStringLiteral("CCUSTO"), CodigoCCusto);
        q.open();
        if (!q.eof()) {
            const QString documento = q.field(0).asString();
            q.close();
            Prompter::current().warning(QString::fromUtf8(b.mensagem) + documento);
            throw SilentAbort();
        }
    }
}
