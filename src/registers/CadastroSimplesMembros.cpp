/*
 * Describes the small code registers as data: table, key, statements, columns, edit fields, lists
 * and rules. criaMembros builds one description per register with the help of membro and umPorVez,
 * MembrosCadastro keeps the result for the life of the program, and membroCadastro finds one by
 * class name. The coded lists are static objects handed out by reference, and the descriptions
 * store plain pointers to them. The factory and the window read these descriptions, so a change to
 * one entry alters both the data access and the screen of that register.
 */
#include "registers/CadastroSimples.h"
#include "registers/TListaClasse.h"
#include "registers/TListaCustos.h"

#include "base/SilentAbort.h"

#include <stdexcept>

// The family of small code tables: each member's table, statements, model, controls and the
// points in which it departs from the common register.

namespace {

// The items of a list written as one text, separated by ";".
QStringList itens(const char *texto)
{
    // An item cannot contain ";" itself, as the split would cut it in two. Empty parts are kept,
    // so a ";" after the last item would add a blank entry to the list. The text is read as UTF-8,
    // so this source must stay in that encoding for the accented names.
    return QString::fromUtf8(texto).split(u';');
}

} // namespace

const ListaCodificada &UnidadesBionexo()
{
    // The numbering has gaps, so an item's position is not its code: 047 is absent, and "048 -
    // Capsula" is the 47th entry. Descriptions may also repeat, as "Garrafa" does under 004 and
    // 065, so only the whole item text tells two entries apart. The object is static because the
    // descriptions and the grid's callbacks keep its address.
    static const ListaCodificada lista{
        itens("001 - Ano;002 - Blister;003 - Bolsa;004 - Garrafa;005 - Espiga;006 - Unidade;007 - Caixa;"
              "008 - Peça;009 - Centilit;010 - Cartucho;011 - Duzia;012 - Frasco;013 - Galao;014 - Grama;"
              "015 - Miligrama;016 - Quilograma;017 - Litro;018 - Meses;019 - Mililitro;020 - Meses;"
              "021 - Pacote;022 - Pares;023 - Resma;024 - Tambor;025 - Bloco;026 - Rolo;027 - Servicos;"
              "028 - Ampola;029 - Comprimido;030 - Metros;031 - Latex;032 - Jogo(s);033 - Copo;034 - Cento;"
              "035 - Fardo;036 - Folha;037 - Quilo;038 - Kit;039 - Lata;040 - Metro Quadrado;"
              "041 - Metro Cúbico;042 - 1 Maço;043 - 1 Pé;044 - Pote;045 - Tubo;046 - Seringa;048 - Capsula;"
              "049 - Frasco/Ampola;050 - Centimetro;051 - Bisnaga;052 - Milheiro;053 - Dragea;054 - Envelope;"
              "055 - Conjunto;056 - Balde;057 - Saco;058 - Vidro;059 - Bombona;060 - Refil;061 - Bandeja;"
              "062 - Bobina;063 - Tubete;065 - Garrafa;066 - Tetrapack;067 - Barra;068 - Cilindro;069 - Dose;"
              "070 - Embalagem;071 - Garrafão;072 - Talão;073 - Tetrapack;074 - Supositorio;075 - Estojo;"
              "076 - Determinação;077 - Disco;078 - Flaconete;079 - Cartela;080 - Tablete;081 - Chapa;"
              "082 - Placa;083 - Teste;097 - Adesivo;098 - Aerossol;099 - Bastão;100 - Caneta;101 - Creme;"
              "102 - Creme vaginal;103 - Enema;104 - Milicurie;105 - Óvulo;106 - Pastilha;107 - Pomada;"
              "108 - Produto;109 - Refeições;110 - Sachê;111 - Solução oral;112 - Suspensão oral;"
              "113 - Taxas;114 - Xarope;115 - Kilo caloria;116 - Pack;117 - Ficha;118 - Tonelada;"
              "121 - APLICADOR;122 - CARPULE;123 - SABONETE;141 - Sache;142 - Ovulo"),
        3, true};
    return lista;
}

const ListaCodificada &CategoriasBionexo()
{
    // The order here is the order the user sees in the list, and it does not follow the codes
    // throughout: 0600 stands before 0500, and 1300 comes last.
    static const ListaCodificada lista{
        itens("0100 - Medicamentos;0200 - Materiais Médicos;0300 - Equipamentos Médicos e Cirúrgicos;"
              "0400 - Materiais de Escritório e Rezezozever;0600 - Gêneros Alimentícios;"
              "0500 - Materiais de Limpeza / Descartáveis;0700 - Insumos de Laboratório;"
              "0800 - Formulários / Gráficos;0900 - Manutenção Predial / Ornamentação;"
              "1000 - Rouparia / Tecidos;1100 - Materiais Odontológicos;1200 - Itens Fora de Estoque;"
              "1400 - Instrumental Médico Cirúrgico;1500 - Uniforme e Epis;"
              "1600 - Acessórios de Equipamento Médico;1700 - Combustível;1800 - Brindes;"
              "1900 - Gases Medicinais;2000 - Imobilizado/Ativo Fixo;2100 - Materiais Educacionais/Treinamento;"
              "2200 - Dietas Enterais;1300 - Serviços"),
        4, true};
    return lista;
}

const ListaCodificada &AgrupamentosFaturamento()
{
    // Unlike the Bionexo lists, these items separate code and name with a single blank instead of
    // " - ", as in "72140046 Material", and are built with different settings for that reason.
    static const ListaCodificada lista{
        itens("72140011 Medicamento;72140046 Material;72000000 Mat. Especial;72000001 Contraste;"
              "72000002 Med. Especial;72000008 Ortese/Protese;72000009 Sintese/Especial;99999999 Não Cobrar"),
        9, false};
    return lista;
}

const ListaCodificada &SimNao()
{
    static const ListaCodificada lista{{QStringLiteral("Sim"), QStringLiteral("Não")}, 1, false};
    return lista;
}

const ListaCodificada &SN()
{
    // Used where the grid shows the bare letters, as in the RESSUPRIMENTO column of the purchase
    // reasons. SimNao is the counterpart with whole words, used for the ATIVO field of the cost
    // centres.
    static const ListaCodificada lista{{QStringLiteral("S"), QStringLiteral("N")}, 1, false};
    return lista;
}

namespace {

using Modelo = MembroCadastro::Modelo;
using Tipo = CampoTela::Tipo;

// Upper case for the letters a to z only: accented letters stay as typed.
QString MaiusculasAZ(const QString &texto)
{
    QString r = texto;
    // The loop changes the copy r, so the caller's text stays untouched. For 'c' the sum is 99 -
    // 97 + 65 = 67, which is 'C'. A whole word such as "ácido" becomes "áCIDO", because á lies
    // outside the range a to z.
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return r;
}

MembroCadastro membro(const char *classe, const char *titulo, const char *programa, const char *tabela,
                      const char *chave, const char *generator)
{
    // Fills only the names that identify a register; everything else keeps the defaults of
    // MembroCadastro until the caller sets it. Two texts have a meaning when empty: without a
    // programa the window opens with no access check, and without a generator the key counts as
    // typed by the user instead of given by the program.
    MembroCadastro m;
    m.classe = QString::fromUtf8(classe);
    m.titulo = QString::fromUtf8(titulo);
    m.programa = QString::fromUtf8(programa);
    m.tabela = QString::fromUtf8(tabela);
    m.chave = QString::fromUtf8(chave);
    m.generator = QString::fromUtf8(generator);
    return m;
}

// One record at a time: the statement's condition line starts on the newest generated key;
// "Codigo..." goes to a code; deleting and abandoning an edit are asked.
void umPorVez(MembroCadastro &m, const QString &ordem)
{
    m.modelo = Modelo::RegistroARegistro;
    // Builds on tabela, chave and generator, so membro must have filled them first. GEN_ID with a
    // step of 0 reads the generator without advancing it, so opening the screen uses up no key.
    // For GRUPO1 the condition reads "WHERE A_GRUPO = ( SELECT GEN_ID( GEN_GRUPO1, 0 ) ... )".
    // When no row has that newest number, for example after it was deleted, the statement returns
    // nothing and the register opens empty.
    m.select = {QStringLiteral("SELECT * FROM ") + m.tabela,
                QStringLiteral("WHERE %1 = ( SELECT GEN_ID( %2, 0 )  FROM RDB$DATABASE )").arg(m.chave, m.generator),
                QStringLiteral("ORDER BY ") + ordem, QStringLiteral("ASC")};
    // Index of the condition line in select, counted from 0. It must follow if a line is ever put
    // before the WHERE.
    m.linhaWhere = 1;
    m.promptIrPara = QStringLiteral("Codigo...");
    m.confirmaExclusao = QStringLiteral("Excluir Registro?");
    m.confirmaCancelamento = QStringLiteral("Cancelar Atualizações no Registro?");
}

std::vector<MembroCadastro> criaMembros()
{
    // Each block below fills one description and copies it into the vector, so a change made to
    // the local variable after its push_back has no effect. Class names must be unique:
    // membroCadastro returns the first match, and a second entry with the same name could not be
    // reached.
    std::vector<MembroCadastro> v;

    MembroCadastro cc =
        membro("TCad_CCusto", "Cadastro de Centro de Custos", "Centro de Custos", "CCUSTO", "CCUSTO", "GEN_CCUSTO");
    cc.valorEsperado = true;
    // The LEFT JOIN keeps the centres that have no client or supplier; their NOME is simply null.
    // An inner join would drop those centres from the register.
    cc.select = {QStringLiteral("SELECT CCUSTO.*, CADASTRO.NOME"), QStringLiteral("FROM CCUSTO"),
                 QStringLiteral("LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = CCUSTO.CLIFOR"),
                 QStringLiteral("ORDER BY CCUSTO.CCUSTO"), QStringLiteral("ASC")};
    // Index of the ORDER BY line in select, counted from 0: SELECT, FROM and LEFT JOIN are 0 to 2.
    // Adding or removing a line above it means changing this number too.
    cc.linhaOrdem = 3;
    cc.obrigatorios = {QStringLiteral("A_NOME"), QStringLiteral("CODKANDRO"), QStringLiteral("ATIVO")};
    cc.colunasGrade = {QStringLiteral("CCUSTO"),    QStringLiteral("A_NOME"),           QStringLiteral("CODKANDRO"),
                       QStringLiteral("CONTABIL"),  QStringLiteral("MOVIMENTAESTOQUE"), QStringLiteral("ATIVO"),
                       QStringLiteral("ACRITERIO"), QStringLiteral("SENECESSARIO"),     QStringLiteral("CLIFOR"),
                       QStringLiteral("NOME")};
    // Titles stand in the same order as colunasGrade, ten of each here, so the last one,
    // "Cliente/Fornecedor", belongs to NOME from the joined table. A column added or removed in
    // one list needs the same change in the other.
    cc.titulosGrade = {QStringLiteral("C. Custo"),      QStringLiteral("Descrição Centro de Custo"),
                       QStringLiteral("CC Custo"),      QStringLiteral("Grupo do Centro"),
                       QStringLiteral("Mov. Estoque?"), QStringLiteral("Ativo"),
                       QStringLiteral("a Crit."),       QStringLiteral("S.N."),
                       QStringLiteral("Cli/Forn"),      QStringLiteral("Cliente/Fornecedor")};
    cc.gradeEditavel = true;
    // The window builds one control per entry, in this order, and the first one receives the focus
    // when an edit begins. The kind decides what the last values mean: Lista carries a pointer to
    // a coded list, Escolha a statement returning code and name, Consulta the name of the lookup
    // to open. An entry without a kind is created with the default one.
    cc.campos = {
        {QStringLiteral("A_NOME"), QStringLiteral("Nome")},
        {QStringLiteral("CODKANDRO"), QStringLiteral("CC Custo")},
        {QStringLiteral("CONTABIL"), QStringLiteral("Grupo do CC")},
        {QStringLiteral("MOVIMENTAESTOQUE"), QStringLiteral("Movimenta Estoque")},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), Tipo::Lista, &SimNao()},
        {QStringLiteral("ACRITERIO"), QStringLiteral("A critério Médico quantidade a dispensar via prescrição")},
        {QStringLiteral("SENECESSARIO"), QStringLiteral("Se necessário quantidade a dispensar via prescrição")},
        {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), Tipo::Escolha, nullptr,
         QStringLiteral("SELECT ESTOQUE, A_NOME FROM ESTOQUE ORDER BY ESTOQUE")},
        {QStringLiteral("MARGEM"), QStringLiteral("Margem %"), Tipo::Numero},
        {QStringLiteral("CLIFOR"), QStringLiteral("Cli/Forn"), Tipo::Consulta, nullptr, QStringLiteral("Fornecedor")}};
    cc.promptIrPara = QStringLiteral("Codigo do Centro de Custo");
    cc.releAoAtivar = true;
    cc.imprime = true;
    // The listing is created by a function because its transaction is known only when the register
    // runs. Each call makes a new object, which belongs to the caller.
    cc.criaListagem = [](Transaction &tr) { return std::make_unique<TListaCustos>(tr); };
    cc.programaListagem = QStringLiteral("Listagem de Centro de Custo");
    cc.submenuListagem = 1;
    cc.ajuda = QStringLiteral("como cadastrar centro de custo");
    v.push_back(cc);

    MembroCadastro cl = membro("TTipoProduto", "Classificação de Produtos", "Classificação de Produtos", "CLASSES",
                               "CLASSE", "GEN_CLASSE");
    cl.valorEsperado = true;
    cl.select = {QStringLiteral("select * from CLASSES"), QStringLiteral("ORDER BY CLASSE"), QStringLiteral("ASC")};
    cl.obrigatorios = {QStringLiteral("NOME"), QStringLiteral("AGRUPAMENTO")};
    // CODCONTABIL2, CODREDUZIDO and CODREDUZIDODESP are the export columns: the window takes them
    // out by name when the company parameter hides them. Renaming one here without changing
    // colunasDaGrade would leave it visible.
    cl.colunasGrade = {
        QStringLiteral("CLASSE"),           QStringLiteral("NOME"),         QStringLiteral("AGRUPAMENTO"),
        QStringLiteral("MOVIMENTO"),        QStringLiteral("DEBITO"),       QStringLiteral("CREDITO"),
        QStringLiteral("INDICE"),           QStringLiteral("CODCONTABIL2"), QStringLiteral("CODREDUZIDO"),
        QStringLiteral("CODREDUZIDODESP"),  QStringLiteral("BIONEXO_COD"),  QStringLiteral("NATUREZA"),
        QStringLiteral("OBRIGATORIOBARRAS")};
    cl.titulosGrade = {QStringLiteral("Classe"),
                       QStringLiteral("Descrição"),
                       QStringLiteral("Agrupamento"),
                       QStringLiteral("M"),
                       QStringLiteral("Conta Debito"),
                       QStringLiteral("Conta Credito"),
                       QStringLiteral("% s/CMU Valor Venda"),
                       QStringLiteral("Cod. Contabil 2"),
                       QStringLiteral("Cod. Reduzido"),
                       QStringLiteral("Cod. Reduzido Desp"),
                       QStringLiteral("Cód. BioNexo"),
                       QStringLiteral("Natureza de Operação"),
                       QStringLiteral("Obrigatório Rastreável")};
    cl.gradeEditavel = true;
    // The AGRUPAMENTO and BIONEXO_COD entries point at static lists, which is why those lists may
    // be referred to from every copy of this description. The window gives the same lists to the
    // grid columns of these names, so panel and grid store equal codes.
    cl.campos = {
        {QStringLiteral("NOME"), QStringLiteral("Tipo Produto")},
        {QStringLiteral("AGRUPAMENTO"), QStringLiteral("Agrupamento"), Tipo::Lista, &AgrupamentosFaturamento()},
        {QStringLiteral("MOVIMENTO"), QStringLiteral("Movimentação de Estoque ?")},
        {QStringLiteral("BIONEXO_COD"), QStringLiteral("Cód. BioNexo"), Tipo::Lista, &CategoriasBionexo()},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), Tipo::Marca},
        {QStringLiteral("NATUREZA"), QStringLiteral("Natureza de Operação"), Tipo::Consulta, nullptr,
         QStringLiteral("CUSTOS")},
        {QStringLiteral("DEBITO"), QStringLiteral("Conta Debito"), Tipo::Consulta, nullptr, QStringLiteral("Resumido")},
        {QStringLiteral("CREDITO"), QStringLiteral("Conta Credito"), Tipo::Consulta, nullptr,
         QStringLiteral("Resumido")}};
    // Eight positions in two groups of four, each with user, date, IP and version columns. The
    // place in the list says which is which, so the order must be kept.
    cl.auditoria = {QStringLiteral("USER1"),  QStringLiteral("DATAUSER1"), QStringLiteral("IP"),
                    QStringLiteral("VERSAO"), QStringLiteral("USER2"),     QStringLiteral("DATAUSER2"),
                    QStringLiteral("IP1"),    QStringLiteral("VERSAO1")};
    cl.promptIrPara = QStringLiteral("Codigo");
    cl.imprime = true;
    cl.criaListagem = [](Transaction &tr) { return std::make_unique<TListaClasse>(tr); };
    cl.programaListagem = QStringLiteral("Listagem de Classes de Produtos");
    cl.submenuListagem = 2;
    cl.ajuda = QStringLiteral("como cadastrar classificação de produtos");
    v.push_back(cl);

    MembroCadastro g1 =
        membro("TCad_Grupo1", "Cadastro de Grupos Nivel I", "Grupo de Produtos", "GRUPO1", "A_GRUPO", "GEN_GRUPO1");
    // Comes straight after membro, whose names it uses, and before the settings of this register,
    // because it assigns the model, the statement and the prompts as a whole and would overwrite
    // earlier values.
    umPorVez(g1, QStringLiteral("A_NOME"));
    // The TIPO list offers the classes whose ATIVO is 'S', null or empty, so a class never marked
    // either way still counts as active, and one marked 'N' is left out. Without the null test
    // such unmarked classes would vanish, since a comparison with null is not true in SQL.
    g1.campos = {{QStringLiteral("A_NOME"), QStringLiteral("Descrição")},
                 {QStringLiteral("TIPO"), QStringLiteral("Classificação"), Tipo::Escolha, nullptr,
                  QStringLiteral("SELECT CLASSE, NOME FROM CLASSES WHERE (ATIVO = 'S' OR ATIVO IS NULL OR ATIVO = '') "
                                 "ORDER BY NOME")},
                 {QStringLiteral("NATOPERACAO"), QStringLiteral("Nat. Operação")},
                 {QStringLiteral("CREDITO"), QStringLiteral("Despesa")},
                 {QStringLiteral("DEBITO"), QStringLiteral("Estoque")},
                 {QStringLiteral("EXPORTAR"), QStringLiteral("Exportar para o Contábil"), Tipo::Marca},
                 {QStringLiteral("BIONEXO"), QStringLiteral("Cod. Bionexo")}};
    // GRUPO1 records only user and date. The empty entries hold the places of IP and version, so
    // that USER2 stays in fifth position and DATASINC2 in sixth.
    g1.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATASINC1"), {}, {},
                    QStringLiteral("USER2"), QStringLiteral("DATASINC2"), {}, {}};
    // A second statement is needed because the main one brings a single record. The window orders
    // this list by passing index 1 for its ORDER BY line, so that line must remain the second. The
    // statement must also go on selecting the columns that the "Listagem de Grupos" page shows.
    g1.selectLista = {QStringLiteral("select A_GRUPO, A_NOME, BIONEXO, TIPO, CREDITO, DEBITO from GRUPO1"),
                      QStringLiteral("ORDER BY A_NOME"), QStringLiteral("ASC")};
    g1.ajuda = QStringLiteral("como cadastrar agrupamento");
    g1.imprime = true;
    v.push_back(g1);

    MembroCadastro si = membro("TCad_Sistemas", "Cadastro de Sistemas Humanos", "Sistemas do Corpo Humano",
                               "SISTEMAHUMANO", "INDICE", "GEN_SISTEMAHUMANO");
    umPorVez(si, QStringLiteral("INDICE"));
    si.obrigatorios = {QStringLiteral("NOME")};
    si.campos = {{QStringLiteral("NOME"), QStringLiteral("Descrição")}};
    // This model has no main grid; the window uses these columns for the read-only list beside the
    // record, which is filled by selectLista. Both names must therefore exist in that statement's
    // result.
    si.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("NOME")};
    si.titulosGrade = {QStringLiteral("Codigo"), QStringLiteral("Nome")};
    si.selectLista = {QStringLiteral("SELECT * FROM SISTEMAHUMANO"), QStringLiteral("ORDER BY NOME"),
                      QStringLiteral("ASC")};
    v.push_back(si);

    MembroCadastro me = membro("TCad_Medidas", "Cadastro de Unidade de Medidas", "Cadastro de Medidas", "MEDIDAS",
                               "UNIDADE", "GEN_MEDIDAS");
    me.select = {QStringLiteral("select * from MEDIDAS"), QStringLiteral("ORDER BY NOME"), QStringLiteral("ASC")};
    me.obrigatorios = {QStringLiteral("NOME"), QStringLiteral("FATOR")};
    me.colunasGrade = {QStringLiteral("UNIDADE"), QStringLiteral("NOME"), QStringLiteral("FATOR"),
                       QStringLiteral("BIONEXO_COD")};
    me.titulosGrade = {QStringLiteral("Unidade"), QStringLiteral("Descrição"), QStringLiteral("Fator"),
                       QStringLiteral("Cód. Bionexo")};
    // The grid column BIONEXO_COD takes its pick list from this entry as well, so no listasGrade
    // entry is needed for it.
    me.campos = {{QStringLiteral("NOME"), QStringLiteral("Descrição")},
                 {QStringLiteral("FATOR"), QStringLiteral("Fator"), Tipo::Numero},
                 {QStringLiteral("BIONEXO_COD"), QStringLiteral("Cód. BioNexo"), Tipo::Lista, &UnidadesBionexo()}};
    me.promptIrPara = QStringLiteral("Codigo");
    me.ajuda = QStringLiteral("como cadastrar medidas");
    v.push_back(me);

    MembroCadastro su = membro("TCad_Substancia", "Cadastro de Principio Ativo", "Substâncias", "SUBSTANCIAS",
                               "SUB_CODIX", "GEN_SUBSTANCIAS");
    su.valorEsperado = true;
    // There are no campos for this register, so the window builds no edit panel and rows are typed
    // straight into the grid, under the usual code box and with the usual button bar.
    su.select = {QStringLiteral("SELECT * FROM SUBSTANCIAS"), QStringLiteral("ORDER BY SUB_DESC")};
    su.colunasGrade = {QStringLiteral("SUB_CODIX"), QStringLiteral("SUB_DESC")};
    su.titulosGrade = {QStringLiteral("Codigo"), QStringLiteral("Descrição")};
    su.gradeEditavel = true;
    su.ajuda = QStringLiteral("como cadastrar substância");
    // The rule is attached to the register's table and runs before each post, so the row is saved
    // with its description already converted: "paracetamol" is stored as "PARACETAMOL". A null
    // description is left null, so the conversion does not replace it with a text. The handler
    // uses only the dataset it receives and keeps no reference to c beyond naming it in add.
    su.regras = [](CadastroSimples &c) {
        c.Tabela.beforePost.add(&c, [](Dataset &ds) {
            Field &f = ds.fieldByName("SUB_DESC");
            if (!f.isNull())
                f.setAsString(MaiusculasAZ(f.asString()));
        });
    };
    v.push_back(su);

    MembroCadastro gf = membro("TCad_GrupoFornec", "Cadastro de Grupo de Cliente/Fornecedor", "Grupo de Cli/For",
                               "GRUPOFORNEC", "INDICE", "GEN_GRUPOFORNEC");
    // No ORDER BY is given, so the rows come in whatever order the database returns them until the
    // user clicks a column title.
    gf.select = {QStringLiteral("select * from grupofornec")};
    gf.obrigatorios = {QStringLiteral("DESCRICAO")};
    gf.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("DESCRICAO")};
    gf.titulosGrade = {QStringLiteral("Indice"), QStringLiteral("Descrição")};
    gf.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Nome")}};
    gf.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATA1"), QStringLiteral("IP"),  QStringLiteral("VERSAO"),
                    QStringLiteral("USER2"), QStringLiteral("DATA2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    gf.promptIrPara = QStringLiteral("Codigo do Grupo");
    gf.limpaIrPara = false;
    v.push_back(gf);

    MembroCadastro fp =
        membro("TFormaPagto", "Forma de Pagamento", "", "FORMAPAGAMENTO", "INDICE", "GEN_FORMAPAGAMENTO");
    fp.select = {QStringLiteral("select * from FORMAPAGAMENTO")};
    // With this model the window creates neither the code box nor the button bar; the grid is the
    // whole screen, and adding and deleting rows happen in it. The empty programa above also means
    // that no access check is made on opening.
    fp.modelo = Modelo::SoGrade;
    fp.obrigatorios = {QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    fp.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    fp.titulosGrade = {QStringLiteral("Indice"), QStringLiteral("Codigo"), QStringLiteral("Nome")};
    fp.gradeEditavel = true;
    // CODIGO is typed by the user and is separate from the key INDICE, so its uniqueness has to be
    // declared here. The second text is the name to show for the field.
    fp.unicas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")}};
    v.push_back(fp);

    MembroCadastro la = membro("TCad_Laboratorio", "Consulta a Laboratório Farmacêutico", "", "LABORA", "LAB_CODI", "");
    // Makes the factory build this register on TransFatura. The empty generator above goes with
    // LAB_CODI being typed by the user, which is also why the code is the one obligatory field.
    la.banco = MembroCadastro::Banco::Principal;
    la.select = {QStringLiteral("select * from LABORA"), QStringLiteral("ORDER BY LAB_DESC"), QStringLiteral("ASC")};
    la.linhaOrdem = 1;
    la.modelo = Modelo::SoGrade;
    la.obrigatorios = {QStringLiteral("LAB_CODI")};
    la.colunasGrade = {QStringLiteral("LAB_CODI"), QStringLiteral("LAB_DESC"), QStringLiteral("TELEFONE"),
                       QStringLiteral("EMAIL"), QStringLiteral("HTML")};
    la.titulosGrade = {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Telefone"),
                       QStringLiteral("E-mail"), QStringLiteral("Página Internet")};
    la.gradeEditavel = true;
    la.ajuda = QStringLiteral("como cadastrar laboratório farmacêutico");
    v.push_back(la);

    // The reasons a requisition and a return name; keys from the database's insert triggers.
    MembroCadastro mc = membro("TMotivoCompra", "Motivos de Compras", "", "MOTIVOCOMPRA", "INDICE", "GEN_MOTIVOCOMPRA");
    mc.select = {QStringLiteral("select * from MOTIVOCOMPRA"), QStringLiteral("ORDER BY INDICE")};
    mc.modelo = Modelo::SoGrade;
    mc.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("NOME"), QStringLiteral("RESSUPRIMENTO")};
    mc.titulosGrade = {QStringLiteral("Codigo"), QStringLiteral("Descrição do Motivo de Compra"),
                       QStringLiteral("Ressuprimento")};
    // Pick lists normally come from the Lista entries in campos. This register has no edit panel,
    // so the list for its grid column is given here directly.
    mc.listasGrade = {{QStringLiteral("RESSUPRIMENTO"), &SN()}};
    mc.gradeEditavel = true;
    mc.releAoAtivar = true;
    v.push_back(mc);

    MembroCadastro md =
        membro("TMotivoDevolucao", "Motivo de Devolução", "", "MOTIVODEVOLUCAO", "INDICE", "GEN_MOTIVOCOMPRA");
    md.select = {QStringLiteral("select * from MOTIVODEVOLUCAO"), QStringLiteral("ORDER BY INDICE")};
    md.modelo = Modelo::SoGrade;
    md.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("NOME")};
    md.titulosGrade = {QStringLiteral("Codigo"), QStringLiteral("Descrição do Motivo de Devolução")};
    md.gradeEditavel = true;
    md.releAoAtivar = true;
    v.push_back(md);

    // The classes of the ABC curve, keyed by their letter: a changed letter updates the row of
    // the old one.
    MembroCadastro abc =
        membro("TCad_CurvaABC", "Definição de Parametros Curva A-B-C...", "", "CLASSEABC", "ABC", "");
    // The key is a letter chosen by the user, hence the empty generator and ABC among the
    // obligatory fields.
    abc.select = {QStringLiteral("select * from CLASSEABC"), QStringLiteral("ORDER BY ABC")};
    abc.modelo = Modelo::SoGrade;
    abc.obrigatorios = {QStringLiteral("ABC")};
    abc.colunasGrade = {QStringLiteral("ABC"), QStringLiteral("PERCENTUAL"), QStringLiteral("COMPRA")};
    abc.titulosGrade = {QStringLiteral("Nivel"), QStringLiteral("Percentual (%)"), QStringLiteral("Compra")};
    abc.gradeEditavel = true;
    v.push_back(abc);

    // The company's service or activity codes, kept in the finance database for other subsystems.
    MembroCadastro sv =
        membro("TCad_Servicos", "Tipo de Serviços", "", "CNES_EMPRESA", "INDICE", "GEN_CNES_EMPRESA");
    // The factory refuses to create this register when the finance transaction is absent, so the
    // screen does not open on such an installation.
    sv.banco = MembroCadastro::Banco::Financeiro;
    sv.valorEsperado = true;
    // Descending order puts the highest INDICE, normally the latest code entered, at the top of
    // the grid.
    sv.select = {QStringLiteral("select * from CNES_EMPRESA"), QStringLiteral("ORDER BY INDICE DESC")};
    sv.modelo = Modelo::SoGrade;
    sv.obrigatorios = {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")};
    sv.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("TIPO")};
    sv.titulosGrade = {QStringLiteral("Indice"), QStringLiteral("Codigo"), QStringLiteral("Descrição"),
                       QStringLiteral("Tipo")};
    sv.gradeEditavel = true;
    sv.releAoAtivar = true;
    sv.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATAUSER1"), QStringLiteral("IP"),  QStringLiteral("VERSAO"),
                    QStringLiteral("USER2"), QStringLiteral("DATAUSER2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    v.push_back(sv);

    return v;
}

} // namespace

const std::vector<MembroCadastro> &MembrosCadastro()
{
    // Built on the first call and constant from then on. Registers and windows hold references to
    // single entries, which stay valid because the vector is not changed or moved after this line.
    static const std::vector<MembroCadastro> membros = criaMembros();
    return membros;
}

const MembroCadastro &membroCadastro(const QString &classe)
{
    // The comparison is exact, including case, so "tcad_ccusto" does not find "TCad_CCusto". A
    // name without a match throws instead of returning an empty description, which lets callers
    // use the reference without a test.
    for (const MembroCadastro &m : MembrosCadastro())
        if (m.classe == classe)
            return m;
    throw std::invalid_argument("membro desconhecido: " + classe.toStdString());
}
