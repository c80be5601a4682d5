#pragma once

#include "core/Cor.h"
#include "data/Database.h"
#include "data/Decimal.h"
#include "data/Transaction.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <array>
#include <vector>
#include <functional>
#include <memory>

class ContextoSistema;
namespace tdados {
struct Fator;
}
class Dataset;
class Field;
class Query;
class TSGBD;

// The central data module: the run-wide state that every screen reads (the running stock,
// the company's colours and budget flags, hand-over slots), the company-parameter table loaded
// into the system context, the shared datasets, queries and statements of the main, stock,
// finance and assets databases, two connections of its own to another installation, and the
// small shared operations that screens call.
//
// Created at start-up right after the connection module, kept in ContextoSistema::dados and
// destroyed at the end of the run, before the connection module it refers to. Used from the
// user-interface thread; worker threads only read its fields and the parameter table once it
// has been built.
//
// Components are made on first use from the rows of TDadosDefinicoes.cpp, bound to the
// connection module's connection and transaction of their database, and created closed. A
// component whose database is not configured raises DataError when it is asked for.
//
// Each dataset is made with the module's own rules on its hooks (TDadosRegras.cpp,
// TDadosRegrasCampos.cpp, TDadosFinanceiro.cpp, TDadosMovimentos.cpp): values of a new row,
// audit columns, refusals, field checks and calculated fields. They are hook rules, so every
// screen that uses the dataset gets them and none can take them away; screens add their own
// receivers, which run after them.
//
//   TDados dados(sgbd, ctx);
//   ctx.dados = &dados;
//   dados.Estoque().open();
//   dados.Estoque().locate(QStringLiteral("ESTOQUE"), dados.w_NumFarmacia);
class TDados {
public:
    enum class Componente : int {
        Paciente, Precos, MatMed, Medicos, TabSus, Empresas, Vendedor, Programa, Acesso, Internamento,
        Tratamento, PrecoM, MMPreco, CPS1, Inter2, Inter32, TabHonRel, Marcacao, Alas, Leitos, Inter4, Inter4x,
        Leitosx, Feriados, GUICHE, rCPS2, Assinaturas, LogEntrada, ServidorEmail,
        Pesquisa, Cid10, Usuarios, Acesso_Operador, Pacotes1, Pacotes2, PV31, Depto, Convenio, HoraServer,
        DataServidor, Municipio, Paciente2, PesquisaMed, UNIDADENEGOCIO, TabelaHon,
        PesquisaGeral, PesquisaGeral2, PesquisaGeral5, PesquisaGeral6, PesquisaGeralFatura, CPS2, ExecSQL,
        AtualizaLeito, ExecutaFatura,
        Classe, Medidas, Custo, Produtos, Contatos, Fornec, PC1, PC2, PC3, Entra1, Entra2, Entra3, PV1, PV2,
        PV3, Saida1, Saida2, Substancia, Manipulado, ProdManipulado, CtrlProducao, CtrlProducaoItem,
        CtrlAmostra, GrupoFornec, MotivoCompra, MotivoDevolucao, LogMovimento,
        Grupo1, Grupo2, Consulta_Clifor, Consulta_CPF, ProdStok, Estoque, ProdutoCMU, Cadastro, lavanderias,
        VerbaZelva,
        UltimoRegistro, PesquisaGeral3, PesquisaGeral4, PesquisaGeralZelva, PesquisaGeralContabil, ExecSQL1,
        Custos, Departamento, CPR1, CPR2, CPR3, FornecFin, Lanca, MovCusto, Contas, PesquisaGeralFin, Bancos,
        CPRVALIDO, Verba,
        PesquisaPatrim,
        MatMedExterno,
        Inter3, log,
        Nenhum,
    };
    static constexpr int QuantidadeComponentes = int(Componente::Nenhum);

    enum class Banco { Fatura, Zelva, Financeiro, Patrim, FaturaExterno, ZelvaExterno };
    // Editavel: editable dataset; Consulta: read-only dataset; Rascunho: query without a
    // statement of its own; Comando: statement component.
    enum class Tipo { Editavel, Consulta, Rascunho, Comando };

    TDados(TSGBD &sgbd, ContextoSistema &ctx);
    ~TDados();
    TDados(const TDados &) = delete;
    TDados &operator=(const TDados &) = delete;

    TSGBD &sgbd() const { return m_sgbd; }
    ContextoSistema &contexto() const { return m_ctx; }

    // --- run-wide state (zero, empty or false until set)
    int w_NumFarmacia = 0;
    Cor CorDBGrid;
    Cor CorDBGridTit;
    Cor CorTitulo;
    Cor CorSelecao;
    QString wPerfilEmpresa;
    bool wOrcamento = false;
    bool wOrcamentoAnual = false;
    bool wOrcamentoGlobal = false;
    bool wOrcamentoViaSite = false;
    int TabProc = 0;
    int TabTaxa = 0;
    double CodigoBarra = 0;
    int CodigoMM = 0;
    int CodigoKit = 0;
    bool PrecoEspecial = false;
    QString medicoatualsistema;
    bool ProntuarioDigitalNS = false;
    QString CustoMatMedSUS;
    QString GuardaDataVencimento;
    QString p_indice;
    QString p_Clifor;
    QString p_user1;
    QString p_tipo;
    QString p_Emissao;
    int CodigoCCusto = 0;

    // Default colours of the grids and titles.
    static Cor corPadraoDBGrid() { return Cor::deBGR(0xECECEC); }
    static Cor corPadraoDBGridTit() { return Cor::deBGR(0xF0CAA6); }
    static Cor corPadraoTitulo() { return Cor::deBGR(0x800000); }
    static Cor corPadraoSelecao() { return CorDoSistema(13); }

    // --- shared components
    // One WhatsApp message through the outside gateway; the outcome is shown to the user.
    QString SendToWhatsapp(const QString &sSend, const QString &sContact, const QString &sID, const QString &sType,
                           const QString &sBody, const QString &alerta);

    Dataset &dataset(Componente c);
    Query &query(Componente c);
    static QString nome(Componente c);
    static Tipo tipo(Componente c);
    static Banco banco(Componente c);

    // Main database (Fatura): editable datasets
    Dataset &Paciente() { return dataset(Componente::Paciente); }
    Dataset &Precos() { return dataset(Componente::Precos); }
    Dataset &MatMed() { return dataset(Componente::MatMed); }
    Dataset &Medicos() { return dataset(Componente::Medicos); }
    Dataset &TabSus() { return dataset(Componente::TabSus); }
    Dataset &Empresas() { return dataset(Componente::Empresas); }
    Dataset &Vendedor() { return dataset(Componente::Vendedor); }
    Dataset &Programa() { return dataset(Componente::Programa); }
    Dataset &Acesso() { return dataset(Componente::Acesso); }
    Dataset &Internamento() { return dataset(Componente::Internamento); }
    Dataset &Tratamento() { return dataset(Componente::Tratamento); }
    Dataset &PrecoM() { return dataset(Componente::PrecoM); }
    Dataset &MMPreco() { return dataset(Componente::MMPreco); }
    Dataset &CPS1() { return dataset(Componente::CPS1); }
    Dataset &Inter2() { return dataset(Componente::Inter2); }
    Dataset &Inter32() { return dataset(Componente::Inter32); }
    Dataset &TabHonRel() { return dataset(Componente::TabHonRel); }
    Dataset &Marcacao() { return dataset(Componente::Marcacao); }
    Dataset &Alas() { return dataset(Componente::Alas); }
    Dataset &Leitos() { return dataset(Componente::Leitos); }
    Dataset &Inter4() { return dataset(Componente::Inter4); }
    Dataset &Inter4x() { return dataset(Componente::Inter4x); }
    Dataset &Leitosx() { return dataset(Componente::Leitosx); }
    Dataset &Feriados() { return dataset(Componente::Feriados); }
    Dataset &GUICHE() { return dataset(Componente::GUICHE); }
    Dataset &rCPS2() { return dataset(Componente::rCPS2); }
    Dataset &Assinaturas() { return dataset(Componente::Assinaturas); }
    Dataset &LogEntrada() { return dataset(Componente::LogEntrada); }
    Dataset &ServidorEmail() { return dataset(Componente::ServidorEmail); }
    // Main database: queries (read-only)
    Dataset &Pesquisa() { return dataset(Componente::Pesquisa); }
    Dataset &Cid10() { return dataset(Componente::Cid10); }
    Dataset &Usuarios() { return dataset(Componente::Usuarios); }
    Dataset &Acesso_Operador() { return dataset(Componente::Acesso_Operador); }
    Dataset &Pacotes1() { return dataset(Componente::Pacotes1); }
    Dataset &Pacotes2() { return dataset(Componente::Pacotes2); }
    Dataset &PV31() { return dataset(Componente::PV31); }
    Dataset &Depto() { return dataset(Componente::Depto); }
    Dataset &Convenio() { return dataset(Componente::Convenio); }
    Dataset &HoraServer() { return dataset(Componente::HoraServer); }
    Dataset &DataServidor() { return dataset(Componente::DataServidor); }
    Dataset &Municipio() { return dataset(Componente::Municipio); }
    Dataset &Paciente2() { return dataset(Componente::Paciente2); }
    Dataset &PesquisaMed() { return dataset(Componente::PesquisaMed); }
    Dataset &UNIDADENEGOCIO() { return dataset(Componente::UNIDADENEGOCIO); }
    Dataset &TabelaHon() { return dataset(Componente::TabelaHon); }
    // Main database: scratch queries, whose text each caller replaces, and statements
    Query &PesquisaGeral() { return query(Componente::PesquisaGeral); }
    Query &PesquisaGeral2() { return query(Componente::PesquisaGeral2); }
    Query &PesquisaGeral5() { return query(Componente::PesquisaGeral5); }
    Query &PesquisaGeral6() { return query(Componente::PesquisaGeral6); }
    Query &PesquisaGeralFatura() { return query(Componente::PesquisaGeralFatura); }
    Query &CPS2() { return query(Componente::CPS2); }
    Query &ExecSQL() { return query(Componente::ExecSQL); }
    Query &AtualizaLeito() { return query(Componente::AtualizaLeito); }
    Query &ExecutaFatura() { return query(Componente::ExecutaFatura); }
    // Stock database (Zelva): editable datasets
    Dataset &Classe() { return dataset(Componente::Classe); }
    Dataset &Medidas() { return dataset(Componente::Medidas); }
    Dataset &Custo() { return dataset(Componente::Custo); }
    Dataset &Produtos() { return dataset(Componente::Produtos); }
    Dataset &Contatos() { return dataset(Componente::Contatos); }
    Dataset &Fornec() { return dataset(Componente::Fornec); }
    Dataset &PC1() { return dataset(Componente::PC1); }
    Dataset &PC2() { return dataset(Componente::PC2); }
    Dataset &PC3() { return dataset(Componente::PC3); }
    Dataset &Entra1() { return dataset(Componente::Entra1); }
    Dataset &Entra2() { return dataset(Componente::Entra2); }
    Dataset &Entra3() { return dataset(Componente::Entra3); }
    Dataset &PV1() { return dataset(Componente::PV1); }
    Dataset &PV2() { return dataset(Componente::PV2); }
    Dataset &PV3() { return dataset(Componente::PV3); }
    Dataset &Saida1() { return dataset(Componente::Saida1); }
    Dataset &Saida2() { return dataset(Componente::Saida2); }
    Dataset &Substancia() { return dataset(Componente::Substancia); }
    Dataset &Manipulado() { return dataset(Componente::Manipulado); }
    Dataset &ProdManipulado() { return dataset(Componente::ProdManipulado); }
    Dataset &CtrlProducao() { return dataset(Componente::CtrlProducao); }
    Dataset &CtrlProducaoItem() { return dataset(Componente::CtrlProducaoItem); }
    Dataset &CtrlAmostra() { return dataset(Componente::CtrlAmostra); }
    Dataset &GrupoFornec() { return dataset(Componente::GrupoFornec); }
    Dataset &MotivoCompra() { return dataset(Componente::MotivoCompra); }
    Dataset &MotivoDevolucao() { return dataset(Componente::MotivoDevolucao); }
    Dataset &LogMovimento() { return dataset(Componente::LogMovimento); }
    // Stock database: queries (read-only)
    Dataset &Grupo1() { return dataset(Componente::Grupo1); }
    Dataset &Grupo2() { return dataset(Componente::Grupo2); }
    Dataset &Consulta_Clifor() { return dataset(Componente::Consulta_Clifor); }
    Dataset &Consulta_CPF() { return dataset(Componente::Consulta_CPF); }
    Dataset &ProdStok() { return dataset(Componente::ProdStok); }
    Dataset &Estoque() { return dataset(Componente::Estoque); }
    Dataset &ProdutoCMU() { return dataset(Componente::ProdutoCMU); }
    Dataset &Cadastro() { return dataset(Componente::Cadastro); }
    Dataset &lavanderias() { return dataset(Componente::lavanderias); }
    Dataset &VerbaZelva() { return dataset(Componente::VerbaZelva); }
    // Stock database: scratch queries and statement
    Query &UltimoRegistro() { return query(Componente::UltimoRegistro); }
    Query &PesquisaGeral3() { return query(Componente::PesquisaGeral3); }
    Query &PesquisaGeral4() { return query(Componente::PesquisaGeral4); }
    Query &PesquisaGeralZelva() { return query(Componente::PesquisaGeralZelva); }
    Query &PesquisaGeralContabil() { return query(Componente::PesquisaGeralContabil); }
    Query &ExecSQL1() { return query(Componente::ExecSQL1); }
    // Finance database (Financeiro)
    Dataset &Custos() { return dataset(Componente::Custos); }
    Dataset &Departamento() { return dataset(Componente::Departamento); }
    Dataset &CPR1() { return dataset(Componente::CPR1); }
    Dataset &CPR2() { return dataset(Componente::CPR2); }
    Dataset &CPR3() { return dataset(Componente::CPR3); }
    Dataset &FornecFin() { return dataset(Componente::FornecFin); }
    Dataset &Lanca() { return dataset(Componente::Lanca); }
    Dataset &MovCusto() { return dataset(Componente::MovCusto); }
    Dataset &Contas() { return dataset(Componente::Contas); }
    Query &PesquisaGeralFin() { return query(Componente::PesquisaGeralFin); }
    Dataset &Bancos() { return dataset(Componente::Bancos); }
    Dataset &CPRVALIDO() { return dataset(Componente::CPRVALIDO); }
    Dataset &Verba() { return dataset(Componente::Verba); }
    // Assets database (Patrim)
    Query &PesquisaPatrim() { return query(Componente::PesquisaPatrim); }
    // Another installation's main database (FaturaExterno)
    Dataset &MatMedExterno() { return dataset(Componente::MatMedExterno); }
    // Created on the main database; callers may bind them elsewhere
    Dataset &Inter3() { return dataset(Componente::Inter3); }
    Dataset &log() { return dataset(Componente::log); }

    // --- another installation's main and stock databases (paths set by the screens that use them;
    // the login is config.ini [sgbd] `usuarioext` / `senhaext`, and without it the components on
    // them are refused as not configured)
    Database &ZelvaExterno() { return m_zelvaExterno; }
    Database &FaturaExterno() { return m_faturaExterno; }
    Transaction &TransZelvaExterno() { return m_transZelvaExterno; }
    Transaction &TransFaturaExterno() { return m_transFaturaExterno; }

    // --- shared operations
    // Runs `sql` on `BD` (the main database when null) and commits that database's default
    // transaction, keeping it open. Values go in `valores`, bound by name to the ":NAME"
    // markers of the text, never pasted into it; a name the text lacks is a DataError.
    //
    //   dados.ExecutaSQL("UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = :CODIGO", {{"CODIGO", codigo}});
    void ExecutaSQL(const QString &sql, Database *BD = nullptr) { ExecutaSQL(sql, {}, BD); }
    void ExecutaSQL(const QString &sql, const QVariantMap &valores, Database *BD = nullptr);
    // The first column of the first row of `sql` as text; empty when there is no row or it is
    // null. Values bound as in ExecutaSQL.
    QString ConsultaSQLCampo(const QString &sql, Database *BD = nullptr) { return ConsultaSQLCampo(sql, {}, BD); }
    QString ConsultaSQLCampo(const QString &sql, const QVariantMap &valores, Database *BD = nullptr);
    void AACCusto();
    void AbrirCPRValido(int NumeroCPR);
    void MudaMatMed(int w_CodigoMM);
    // `Empresas` holds company `Empresa`, or company 1 when there is no such row; left open.
    void MudaEmpresa(int Empresa);
    // `Paciente` stands on patient `codigopac` (no patient when the text is not a code).
    void FixaPaciente(const QString &codigopac);
    // Column `Tipo` ("SALDO", "ENTRADA", ...) of the product's PRODSTOK row in stock `Stok`; 0 when
    // the row is missing or the value null.
    Decimal produtodados(int produto, int Stok, const QString &Tipo);
    // Balance of the product in the stock (0 = all stocks) at the end of `data`; 0 when none.
    Decimal pegasaldo(int produto, int Stok, const QDate &data);
    // Last purchase unit price of the product up to `w_Data`; 0 when never bought.
    Decimal CalcUltCompra(int w_Numero, const QDate &w_Data);
    // A date as the stock procedures behind pegasaldo and CalcUltCompra take it (a text read
    // "dd/mm/yyyy"), for a statement that runs one of them itself.
    static QString DataProcedimento(const QDate &data);
    bool checaTipoTabelaConv(int convenio);
    // Refuses (error box, then SilentAbort unless the user is 1) a change to a checked or
    // discharged patient account, the current `CPS1` row.
    void BloqueaCPSConferido();
    void AssinaProntuario(const QString &prontuario, const QString &cpf, const QString &pagina,
                          const QString &relatorio);
    // The local supplier code of tax number `cnpj`, copying the supplier from the other
    // installation's stock database (`externo`, the external-database module's transaction)
    // into this stock database and the finance database when it is not here yet; empty text when
    // neither has it.
    QString CriarFornecedorExterno(const QString &cnpj, Transaction &externo);
    // False when the company asks for a login at each guarded action and the user cancelled it.
    bool LoginDinamico();
    // Shows the login window modally; false when cancelled (installed by the program's shell).
    std::function<bool()> MostraLogin;

    // The logged user's code: the current `Vendedor` row's CODIGO, or the context's user while
    // `Vendedor` is closed.
    int VendedorCODIGO();

    // --- balance checks: replay the product's ledger (CARDEX) over the window the change
    // touches; false, after the error box, when the running balance would go below zero.
    // `Tipo` "1" for documents that add stock, "2" for exits; `dataantiga` as stored.
    struct LinhaCardex {
        QDate data;
        Decimal quantidade;
        bool saida; // subtracts from the balance
        qint64 entrada = 0; // the entry document of an entry row; 0 for any other row
    };
    bool CalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo);
    // Deleting `xQuant` units of entry `entrada` (dated `dataantiga`): the quantity leaves the
    // balance where that entry stands in the ledger, whatever else moved the same day.
    bool DCalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo,
                           Decimal xQuant, qint64 entrada);
    bool SCalcSaldoIntegro(int codigomm, const QString &dataantiga, const QDate &datanova, const QString &Tipo,
                           Decimal pquant_antiga, Decimal pquant_nova, const QString &xNome);

    // --- budget and fee tables
    // Free budget of finance cost centre `custos` (yearly, yearly per department or monthly per
    // department, by the budget flags) plus `w_Valor`, the value already counted as scheduled.
    Decimal LiberaOrcamento(int mes, int ano, int custos, int depto, Decimal w_Valor);
    // Sets TabTaxa and TabProc from the current Convenio, CPS1, Inter3 and CPS2 rows.
    void BuscarTabela();

    // --- health-plan prices of materials and medicines (current Convenio row = the plan)
    // The unit price at `Data`, half-even cents; error box and SilentAbort when the product is
    // blocked for the plan. Sets PrecoEspecial when a special price applied.
    Decimal PrecoMatMedConvenio(int CodigoMM, const QDate &Data);
    Decimal PrecoMatMedConvenioBasico(int CodigoMM, bool naoUsado, const QDate &Data);
    Decimal PrecoMatMedP(int CodigoMM, const QDate &Data);
    Decimal PrecoMatMedPG(int CodigoMM, const QDate &Data);
    // Package price of the medicine guide divided by the units in the package (not rounded).
    Decimal PrecoUnitarioBrasindice(int CodigoMM);

    // --- commit rules of the shared datasets, wired from the component table; the dataset
    // commits the write before they run (Dataset::CommitAfterWrite::BeforeEvents)
    // Reopens the dataset and returns to the row it was on.
    void ConfirmaReabre(Dataset &ds);
    void ReabreEntra1(Dataset &ds);
    void ContatosAfterPost(Dataset &ds);

private:
    void DataModuleCreate();
    void CarregaParametros();
    void LeCores();
    Transaction &transacao(Banco b, Componente c);
    void cria(Componente c);
    static void reabreNaPosicao(Dataset &ds);
    Transaction &transacaoDe(Banco b);

    // Rules of the shared datasets, installed when a dataset is made (TDadosRegras*.cpp,
    // TDadosFinanceiro.cpp): module rules of its hooks, so no screen can take them away.
    void instalaRegras(Componente c, Dataset &ds);
    void instalaRegrasInsercao(Componente c, Dataset &ds);
    void instalaRegrasEdicao(Componente c, Dataset &ds);
    void instalaRegrasCampos(Componente c, Dataset &ds);
    void instalaRegrasFinanceiro(Componente c, Dataset &ds);
    void instalaRegrasMovimentos(Componente c, Dataset &ds);
    void CustoBeforePost(Dataset &ds);
    void Inter2NovaGuia(Dataset &ds);
    void Inter32CODIGOMMChange(Field &f);
    void CPR1AfterInsert(Dataset &ds);
    void CPR1BeforePost(Dataset &ds);
    void CPR1AfterPost(Dataset &ds);
    void CPR1BeforeEdit(Dataset &ds);
    void CPR1BeforeDelete(Dataset &ds);
    void CPR1AfterDelete(Dataset &ds);
    void CPR1CalcFields(Dataset &ds);
    void LancaBeforeEdit(Dataset &ds, bool excluindo);
    void LancaBeforePost(Dataset &ds);
    void LancaAfterPost(Dataset &ds);
    void LancaAfterDelete(Dataset &ds);
    void MovCustoNovaLinha(Dataset &ds);
    void MovCustoBeforePost(Dataset &ds);
    bool usuarioSuper();
    std::vector<LinhaCardex> leCardex(int codigomm, const QString &inicio, const QString &fim);
    struct DadosPreco;
    DadosPreco dadosPreco(int CodigoMM);
    Decimal precoConvenio(int CodigoMM, const QDate &Data, bool basico);
    Decimal precoReferencia(const DadosPreco &d, int CodigoMM, const QDate &Data, tdados::Fator f);
    Decimal precoReferenciaBasico(const DadosPreco &d, int CodigoMM, const QDate &Data, tdados::Fator f);
    Decimal faixaDeValor(const DadosPreco &d, bool faixaOrtProt, Decimal preco, const QDate &Data);

    // State carried between the events of one edit or delete of the finance datasets.
    struct PendenciasCPR1 {
        QVariant grupo;          // title whose instalment group is freed once its edit is saved
        bool inserindo = false;
        bool excluindo = false;  // the values below belong to the title being deleted
        QVariant numero;
        bool formaPag6 = false;
        QVariant lancaZelva;
        QVariant fechamento;
    } m_cpr1;
    QVariant m_lancaExcluido;
    struct LembrancaMovCusto {
        Decimal valor;
        QVariant custos;
        QVariant depto;
        QString mes;
    } m_movCusto;

    TSGBD &m_sgbd;
    ContextoSistema &m_ctx;
    Database m_zelvaExterno;
    Database m_faturaExterno;
    Transaction m_transZelvaExterno;
    Transaction m_transFaturaExterno;
    // After the connections: components go first.
    std::array<std::unique_ptr<Dataset>, QuantidadeComponentes> m_datasets;
    std::array<std::unique_ptr<Query>, QuantidadeComponentes> m_queries;
};
