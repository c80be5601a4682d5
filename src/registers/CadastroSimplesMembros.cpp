#include "registers/CadastroSimples.h"

#include "base/SilentAbort.h"

#include <stdexcept>

// The family of small code tables: each member's table, statements, model, controls and the
// points in which it departs from the common register.

const ListaCodificada &UnidadesBionexo()
{
    static const ListaCodificada lista{{
        QStringLiteral("001 - Ano"), QStringLiteral("002 - Blister"), QStringLiteral("003 - Bolsa"),
        QStringLiteral("004 - Garrafa"), QStringLiteral("005 - Espiga"), QStringLiteral("006 - Unidade"),
        QStringLiteral("007 - Caixa"), QStringLiteral("008 - Peça"), QStringLiteral("009 - Centilit"),
        QStringLiteral("010 - Cartucho"), QStringLiteral("011 - Duzia"), QStringLiteral("012 - Frasco"),
        QStringLiteral("013 - Galao"), QStringLiteral("014 - Grama"), QStringLiteral("015 - Miligrama"),
        QStringLiteral("016 - Quilograma"), QStringLiteral("017 - Litro"), QStringLiteral("018 - Meses"),
        QStringLiteral("019 - Mililitro"), QStringLiteral("020 - Meses"), QStringLiteral("021 - Pacote"),
        QStringLiteral("022 - Pares"), QStringLiteral("023 - Resma"), QStringLiteral("024 - Tambor"),
        QStringLiteral("025 - Bloco"), QStringLiteral("026 - Rolo"), QStringLiteral("027 - Servicos"),
        QStringLiteral("028 - Ampola"), QStringLiteral("029 - Comprimido"), QStringLiteral("030 - Metros"),
        QStringLiteral("031 - Latex"), QStringLiteral("032 - Jogo(s)"), QStringLiteral("033 - Copo"),
        QStringLiteral("034 - Cento"), QStringLiteral("035 - Fardo"), QStringLiteral("036 - Folha"),
        QStringLiteral("037 - Quilo"), QStringLiteral("038 - Kit"), QStringLiteral("039 - Lata"),
        QStringLiteral("040 - Metro Quadrado"), QStringLiteral("041 - Metro Cúbico"), QStringLiteral("042 - 1 Maço"),
        QStringLiteral("043 - 1 Pé"), QStringLiteral("044 - Pote"), QStringLiteral("045 - Tubo"),
        QStringLiteral("046 - Seringa"), QStringLiteral("048 - Capsula"), QStringLiteral("049 - Frasco/Ampola"),
        QStringLiteral("050 - Centimetro"), QStringLiteral("051 - Bisnaga"), QStringLiteral("052 - Milheiro"),
        QStringLiteral("053 - Dragea"), QStringLiteral("054 - Envelope"), QStringLiteral("055 - Conjunto"),
        QStringLiteral("056 - Balde"), QStringLiteral("057 - Saco"), QStringLiteral("058 - Vidro"),
        QStringLiteral("059 - Bombona"), QStringLiteral("060 - Refil"), QStringLiteral("061 - Bandeja"),
        QStringLiteral("062 - Bobina"), QStringLiteral("063 - Tubete"), QStringLiteral("065 - Garrafa"),
        QStringLiteral("066 - Tetrapack"), QStringLiteral("067 - Barra"), QStringLiteral("068 - Cilindro"),
        QStringLiteral("069 - Dose"), QStringLiteral("070 - Embalagem"), QStringLiteral("071 - Garrafão"),
        QStringLiteral("072 - Talão"), QStringLiteral("073 - Tetrapack"), QStringLiteral("074 - Supositorio"),
        QStringLiteral("075 - Estojo"), QStringLiteral("076 - Determinação"), QStringLiteral("077 - Disco"),
        QStringLiteral("078 - Flaconete"), QStringLiteral("079 - Cartela"), QStringLiteral("080 - Tablete"),
        QStringLiteral("081 - Chapa"), QStringLiteral("082 - Placa"), QStringLiteral("083 - Teste"),
        QStringLiteral("097 - Adesivo"), QStringLiteral("098 - Aerossol"), QStringLiteral("099 - Bastão"),
        QStringLiteral("100 - Caneta"), QStringLiteral("101 - Creme"), QStringLiteral("102 - Creme vaginal"),
        QStringLiteral("103 - Enema"), QStringLiteral("104 - Milicurie"), QStringLiteral("105 - Óvulo"),
        QStringLiteral("106 - Pastilha"), QStringLiteral("107 - Pomada"), QStringLiteral("108 - Produto"),
        QStringLiteral("109 - Refeições"), QStringLiteral("110 - Sachê"), QStringLiteral("111 - Solução oral"),
        QStringLiteral("112 - Suspensão oral"), QStringLiteral("113 - Taxas"), QStringLiteral("114 - Xarope"),
        QStringLiteral("115 - Kilo caloria"), QStringLiteral("116 - Pack"), QStringLiteral("117 - Ficha"),
        QStringLiteral("118 - Tonelada"), QStringLiteral("121 - APLICADOR"), QStringLiteral("122 - CARPULE"),
        QStringLiteral("123 - SABONETE"), QStringLiteral("141 - Sache"), QStringLiteral("142 - Ovulo")
    }, 3, true};
    return lista;
}

const ListaCodificada &CategoriasBionexo()
{
    static const ListaCodificada lista{{
        QStringLiteral("0100 - Medicamentos"), QStringLiteral("0200 - Materiais Médicos"),
        QStringLiteral("0300 - Equipamentos Médicos e Cirúrgicos"),
        QStringLiteral("0400 - Materiais de Escritório e Rezezozever"),
        QStringLiteral("0600 - Gêneros Alimentícios"), QStringLiteral("0500 - Materiais de Limpeza / Descartáveis"),
        QStringLiteral("0700 - Insumos de Laboratório"), QStringLiteral("0800 - Formulários / Gráficos"),
        QStringLiteral("0900 - Manutenção Predial / Ornamentação"), QStringLiteral("1000 - Rouparia / Tecidos"),
        QStringLiteral("1100 - Materiais Odontológicos"), QStringLiteral("1200 - Itens Fora de Estoque"),
        QStringLiteral("1400 - Instrumental Médico Cirúrgico"), QStringLiteral("1500 - Uniforme e Epis"),
        QStringLiteral("1600 - Acessórios de Equipamento Médico"), QStringLiteral("1700 - Combustível"),
        QStringLiteral("1800 - Brindes"), QStringLiteral("1900 - Gases Medicinais"),
        QStringLiteral("2000 - Imobilizado/Ativo Fixo"), QStringLiteral("2100 - Materiais Educacionais/Treinamento"),
        QStringLiteral("2200 - Dietas Enterais"), QStringLiteral("1300 - Serviços")
    }, 4, true};
    return lista;
}

const ListaCodificada &AgrupamentosFaturamento()
{
    static const ListaCodificada lista{{
        QStringLiteral("72140011 Medicamento"), QStringLiteral("72140046 Material"),
        QStringLiteral("72000000 Mat. Especial"), QStringLiteral("72000001 Contraste"),
        QStringLiteral("72000002 Med. Especial"), QStringLiteral("72000008 Ortese/Protese"),
        QStringLiteral("72000009 Sintese/Especial"), QStringLiteral("99999999 Não Cobrar")
    }, 9, false};
    return lista;
}

const ListaCodificada &SimNao()
{
    static const ListaCodificada lista{{QStringLiteral("Sim"), QStringLiteral("Não")}, 1, false};
    return lista;
}

namespace {

using Modelo = MembroCadastro::Modelo;
using Tipo = CampoTela::Tipo;

// Upper case for the letters a to z only: accented letters stay as typed.
QString MaiusculasAZ(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return r;
}

std::vector<MembroCadastro> criaMembros()
{
    std::vector<MembroCadastro> v;

    MembroCadastro cc;
    cc.classe = QStringLiteral("TCad_CCusto");
    cc.titulo = QStringLiteral("Cadastro de Centro de Custos");
    cc.programa = QStringLiteral("Centro de Custos");
    cc.tabela = cc.chave = QStringLiteral("CCUSTO");
    cc.generator = QStringLiteral("GEN_CCUSTO");
    cc.valorEsperado = true;
    cc.select = {QStringLiteral("SELECT CCUSTO.*, CADASTRO.NOME"), QStringLiteral("FROM CCUSTO"),
                 QStringLiteral("LEFT JOIN CADASTRO ON CADASTRO.FORNECEDOR = CCUSTO.CLIFOR"),
                 QStringLiteral("ORDER BY CCUSTO.CCUSTO"), QStringLiteral("ASC")};
    cc.linhaOrdem = 3;
    cc.obrigatorios = {QStringLiteral("A_NOME"), QStringLiteral("CODKANDRO"), QStringLiteral("ATIVO")};
    cc.colunasGrade = {QStringLiteral("CCUSTO"), QStringLiteral("A_NOME"), QStringLiteral("CODKANDRO"),
                       QStringLiteral("CONTABIL"), QStringLiteral("MOVIMENTAESTOQUE"), QStringLiteral("ATIVO"),
                       QStringLiteral("ACRITERIO"), QStringLiteral("SENECESSARIO"), QStringLiteral("CLIFOR"),
                       QStringLiteral("NOME")};
    cc.gradeEditavel = true;
    cc.campos = {{QStringLiteral("A_NOME"), QStringLiteral("Nome")},
                 {QStringLiteral("CODKANDRO"), QStringLiteral("CC Custo")},
                 {QStringLiteral("CONTABIL"), QStringLiteral("Grupo do CC")},
                 {QStringLiteral("MOVIMENTAESTOQUE"), QStringLiteral("Movimenta Estoque")},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), Tipo::Lista, &SimNao()},
                 {QStringLiteral("ACRITERIO"), QStringLiteral("A critério Médico quantidade a dispensar via prescrição")},
                 {QStringLiteral("SENECESSARIO"), QStringLiteral("Se necessário quantidade a dispensar via prescrição")},
                 {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), Tipo::Numero},
                 {QStringLiteral("MARGEM"), QStringLiteral("Margem %"), Tipo::Numero}};
    cc.promptIrPara = QStringLiteral("Codigo do Centro de Custo");
    cc.releAoAtivar = true;
    cc.imprime = true;
    cc.ajuda = QStringLiteral("como cadastrar centro de custo");
    v.push_back(cc);

    MembroCadastro cl;
    cl.classe = QStringLiteral("TTipoProduto");
    cl.titulo = QStringLiteral("Classificação de Produtos");
    cl.programa = QStringLiteral("Classificação de Produtos");
    cl.tabela = QStringLiteral("CLASSES");
    cl.chave = QStringLiteral("CLASSE");
    cl.generator = QStringLiteral("GEN_CLASSE");
    cl.valorEsperado = true;
    cl.select = {QStringLiteral("select * from CLASSES"), QStringLiteral("ORDER BY CLASSE"), QStringLiteral("ASC")};
    cl.obrigatorios = {QStringLiteral("NOME"), QStringLiteral("AGRUPAMENTO")};
    cl.colunasGrade = {QStringLiteral("CLASSE"), QStringLiteral("NOME"), QStringLiteral("AGRUPAMENTO"),
                       QStringLiteral("MOVIMENTO"), QStringLiteral("DEBITO"), QStringLiteral("CREDITO"),
                       QStringLiteral("INDICE"), QStringLiteral("CODCONTABIL2"), QStringLiteral("CODREDUZIDO"),
                       QStringLiteral("CODREDUZIDODESP"), QStringLiteral("BIONEXO_COD"), QStringLiteral("NATUREZA"),
                       QStringLiteral("OBRIGATORIOBARRAS")};
    cl.gradeEditavel = true;
    cl.campos = {{QStringLiteral("NOME"), QStringLiteral("Tipo Produto")},
                 {QStringLiteral("AGRUPAMENTO"), QStringLiteral("Agrupamento"), Tipo::Lista, &AgrupamentosFaturamento()},
                 {QStringLiteral("MOVIMENTO"), QStringLiteral("Movimentação de Estoque ?")},
                 {QStringLiteral("BIONEXO_COD"), QStringLiteral("Cód. BioNexo"), Tipo::Lista, &CategoriasBionexo()},
                 {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), Tipo::Marca}};
    cl.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATAUSER1"), QStringLiteral("IP"), QStringLiteral("VERSAO"),
                    QStringLiteral("USER2"), QStringLiteral("DATAUSER2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    cl.promptIrPara = QStringLiteral("Codigo");
    cl.imprime = true;
    cl.ajuda = QStringLiteral("como cadastrar classificação de produtos");
    v.push_back(cl);

    MembroCadastro g1;
    g1.classe = QStringLiteral("TCad_Grupo1");
    g1.titulo = QStringLiteral("Cadastro de Grupos Nivel I");
    g1.programa = QStringLiteral("Grupo de Produtos");
    g1.tabela = QStringLiteral("GRUPO1");
    g1.chave = QStringLiteral("A_GRUPO");
    g1.generator = QStringLiteral("GEN_GRUPO1");
    g1.select = {QStringLiteral("select * from GRUPO1"),
                 QStringLiteral("WHERE A_GRUPO = ( SELECT GEN_ID( GEN_GRUPO1, 0 )  FROM RDB$DATABASE )"),
                 QStringLiteral("ORDER BY A_NOME"), QStringLiteral("ASC")};
    g1.linhaWhere = 1;
    g1.modelo = Modelo::RegistroARegistro;
    g1.campos = {{QStringLiteral("A_NOME"), QStringLiteral("Descrição")},
                 {QStringLiteral("TIPO"), QStringLiteral("Classificação"), Tipo::Numero},
                 {QStringLiteral("NATOPERACAO"), QStringLiteral("Nat. Operação")},
                 {QStringLiteral("CREDITO"), QStringLiteral("Despesa")},
                 {QStringLiteral("DEBITO"), QStringLiteral("Estoque")},
                 {QStringLiteral("EXPORTAR"), QStringLiteral("Exportar para o Contábil"), Tipo::Marca},
                 {QStringLiteral("BIONEXO"), QStringLiteral("Cod. Bionexo")}};
    g1.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATASINC1"), {}, {}, QStringLiteral("USER2"),
                    QStringLiteral("DATASINC2"), {}, {}};
    g1.promptIrPara = QStringLiteral("Codigo...");
    g1.confirmaExclusao = QStringLiteral("Excluir Registro?");
    g1.confirmaCancelamento = QStringLiteral("Cancelar Atualizações no Registro?");
    g1.selectLista = {QStringLiteral("select A_GRUPO, A_NOME, BIONEXO, TIPO, CREDITO, DEBITO from GRUPO1"),
                      QStringLiteral("ORDER BY A_NOME"), QStringLiteral("ASC")};
    g1.ajuda = QStringLiteral("como cadastrar agrupamento");
    v.push_back(g1);

    MembroCadastro si;
    si.classe = QStringLiteral("TCad_Sistemas");
    si.titulo = QStringLiteral("Cadastro de Sistemas Humanos");
    si.programa = QStringLiteral("Sistemas do Corpo Humano");
    si.tabela = QStringLiteral("SISTEMAHUMANO");
    si.chave = QStringLiteral("INDICE");
    si.generator = QStringLiteral("GEN_SISTEMAHUMANO");
    si.select = {QStringLiteral("SELECT * FROM SISTEMAHUMANO"),
                 QStringLiteral("WHERE INDICE = ( SELECT GEN_ID( GEN_SISTEMAHUMANO, 0 )  FROM RDB$DATABASE )"),
                 QStringLiteral("ORDER BY INDICE"), QStringLiteral("ASC")};
    si.linhaWhere = 1;
    si.modelo = Modelo::RegistroARegistro;
    si.obrigatorios = {QStringLiteral("NOME")};
    si.campos = {{QStringLiteral("NOME"), QStringLiteral("Descrição")}};
    si.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("NOME")};
    si.promptIrPara = QStringLiteral("Codigo...");
    si.confirmaExclusao = QStringLiteral("Excluir Registro?");
    si.confirmaCancelamento = QStringLiteral("Cancelar Atualizações no Registro?");
    si.selectLista = {QStringLiteral("SELECT * FROM SISTEMAHUMANO"), QStringLiteral("ORDER BY NOME"), QStringLiteral("ASC")};
    v.push_back(si);

    MembroCadastro me;
    me.classe = QStringLiteral("TCad_Medidas");
    me.titulo = QStringLiteral("Cadastro de Unidade de Medidas");
    me.programa = QStringLiteral("Cadastro de Medidas");
    me.tabela = QStringLiteral("MEDIDAS");
    me.chave = QStringLiteral("UNIDADE");
    me.generator = QStringLiteral("GEN_MEDIDAS");
    me.select = {QStringLiteral("select * from MEDIDAS"), QStringLiteral("ORDER BY NOME"), QStringLiteral("ASC")};
    me.obrigatorios = {QStringLiteral("NOME"), QStringLiteral("FATOR")};
    me.colunasGrade = {QStringLiteral("UNIDADE"), QStringLiteral("NOME"), QStringLiteral("FATOR"), QStringLiteral("BIONEXO_COD")};
    me.campos = {{QStringLiteral("NOME"), QStringLiteral("Descrição")},
                 {QStringLiteral("FATOR"), QStringLiteral("Fator"), Tipo::Numero},
                 {QStringLiteral("BIONEXO_COD"), QStringLiteral("Cód. BioNexo"), Tipo::Lista, &UnidadesBionexo()}};
    me.promptIrPara = QStringLiteral("Codigo");
    me.ajuda = QStringLiteral("como cadastrar medidas");
    v.push_back(me);

    MembroCadastro su;
    su.classe = QStringLiteral("TCad_Substancia");
    su.titulo = QStringLiteral("Cadastro de Principio Ativo");
    su.programa = QStringLiteral("Substâncias");
    su.tabela = QStringLiteral("SUBSTANCIAS");
    su.chave = QStringLiteral("SUB_CODIX");
    su.generator = QStringLiteral("GEN_SUBSTANCIAS");
    su.valorEsperado = true;
    su.select = {QStringLiteral("SELECT * FROM SUBSTANCIAS"), QStringLiteral("ORDER BY SUB_DESC")};
    su.colunasGrade = {QStringLiteral("SUB_CODIX"), QStringLiteral("SUB_DESC")};
    su.gradeEditavel = true;
    su.ajuda = QStringLiteral("como cadastrar substância");
    su.regras = [](CadastroSimples &c) {
        c.Tabela.beforePost.add(&c, [](Dataset &ds) {
            Field &f = ds.fieldByName(QStringLiteral("SUB_DESC"));
            if (!f.isNull())
                f.setAsString(MaiusculasAZ(f.asString()));
        });
    };
    v.push_back(su);

    MembroCadastro gf;
    gf.classe = QStringLiteral("TCad_GrupoFornec");
    gf.titulo = QStringLiteral("Cadastro de Grupo de Cliente/Fornecedor");
    gf.programa = QStringLiteral("Grupo de Cli/For");
    gf.tabela = QStringLiteral("GRUPOFORNEC");
    gf.chave = QStringLiteral("INDICE");
    gf.generator = QStringLiteral("GEN_GRUPOFORNEC");
    gf.select = {QStringLiteral("select * from grupofornec")};
    gf.obrigatorios = {QStringLiteral("DESCRICAO")};
    gf.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("DESCRICAO")};
    gf.campos = {{QStringLiteral("DESCRICAO"), QStringLiteral("Nome")}};
    gf.auditoria = {QStringLiteral("USER1"), QStringLiteral("DATA1"), QStringLiteral("IP"), QStringLiteral("VERSAO"),
                    QStringLiteral("USER2"), QStringLiteral("DATA2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    gf.promptIrPara = QStringLiteral("Codigo do Grupo");
    gf.limpaIrPara = false;
    v.push_back(gf);

    MembroCadastro fp;
    fp.classe = QStringLiteral("TFormaPagto");
    fp.titulo = QStringLiteral("Forma de Pagamento");
    fp.tabela = QStringLiteral("FORMAPAGAMENTO");
    fp.chave = QStringLiteral("INDICE");
    fp.generator = QStringLiteral("GEN_FORMAPAGAMENTO");
    fp.select = {QStringLiteral("select * from FORMAPAGAMENTO")};
    fp.modelo = Modelo::SoGrade;
    fp.obrigatorios = {QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    fp.colunasGrade = {QStringLiteral("INDICE"), QStringLiteral("CODIGO"), QStringLiteral("NOME")};
    fp.gradeEditavel = true;
    v.push_back(fp);

    MembroCadastro la;
    la.classe = QStringLiteral("TCad_Laboratorio");
    la.titulo = QStringLiteral("Consulta a Laboratório Farmacêutico");
    la.banco = MembroCadastro::Banco::Principal;
    la.tabela = QStringLiteral("LABORA");
    la.chave = QStringLiteral("LAB_CODI");
    la.select = {QStringLiteral("select * from LABORA"), QStringLiteral("ORDER BY LAB_DESC"), QStringLiteral("ASC")};
    la.linhaOrdem = 1;
    la.modelo = Modelo::SoGrade;
    la.obrigatorios = {QStringLiteral("LAB_CODI")};
    la.colunasGrade = {QStringLiteral("LAB_CODI"), QStringLiteral("LAB_DESC"), QStringLiteral("TELEFONE"),
                       QStringLiteral("EMAIL"), QStringLiteral("HTML")};
    la.gradeEditavel = true;
    la.ajuda = QStringLiteral("como cadastrar laboratório farmacêutico");
    v.push_back(la);

    return v;
}

} // namespace

const std::vector<MembroCadastro> &MembrosCadastro()
{
    static const std::vector<MembroCadastro> membros = criaMembros();
    return membros;
}

const MembroCadastro &membroCadastro(const QString &classe)
{
    for (const MembroCadastro &m : MembrosCadastro())
        if (m.classe == classe)
            return m;
    throw std::invalid_argument("membro desconhecido: " + classe.toStdString());
}
