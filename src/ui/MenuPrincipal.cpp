/*
 * Holds the program's menu as one table, and the register of factories for its screens.
 * montaItens() writes each entry as a chain on the builder L, which converts to a
 * MenuPrincipal::Item; itens() builds the table once, and the searches, temSubitens() and
 * mapeaveis() all read that single copy. An entry is placed by its horizontal, vertical and
 * submenu numbers, with -1 for a level it does not use. The table knows screens by class name
 * only; a separate hash ties class names to factories through registraTela(), removeTela() and
 * fabrica().
 */
#include "ui/MenuPrincipal.h"

#include "core/VerificaAcesso.h"

#include <QHash>

namespace {

using Item = MenuPrincipal::Item;
using R = MenuPrincipal::Regra;
using E = MenuPrincipal::Especial;
using Q = MenuPrincipal::Quando;

// One row of the table, written as a chain: L("&Produtos", 0, 0).atalho("Ctrl+P").abre(...).
class L {
public:
    // The numbers give the place: L("&Cadastros", 0) is a top menu with vertical -1,
    // L("&Agrupamentos ", 0, 5) an entry in it, and L("Grupo de Cli/For", 0, 5, 0) the first entry
    // of that submenu. Captions contain accents and are read as UTF-8, so the source has to stay
    // in that encoding.
    L(const char *caption, int horizontal, int vertical = -1, int submenu = -1)
    {
        // Caption and place are filled in before separador() is asked. A submenu header cannot be
        // told from an ordinary entry here, since both have vertical 0 or more and submenu -1, so
        // the header rows of the table call ligado() themselves.
        m.caption = QString::fromUtf8(caption);
        m.horizontal = horizontal;
        m.vertical = vertical;
        m.submenu = submenu;
        // Menus, submenu headers and separators are open to everybody; the items carry the rights.
        if (vertical < 0 || m.separador())
            m.inicio = MenuPrincipal::Inicio::Ligado;
    }
    // The text is made of plain key names such as "Ctrl+P", for which Latin-1 is enough. Nothing
    // here looks for duplicates, so a new entry needs a combination the table does not use yet.
    L &atalho(const char *a)
    {
        m.atalho = QString::fromLatin1(a);
        return *this;
    }
    // ligado() and oculto() write the same field, so the last one in a chain wins, also over what
    // the constructor chose. For an entry that registers a program this is not final: see the
    // conversion to Item.
    L &ligado()
    {
        m.inicio = MenuPrincipal::Inicio::Ligado;
        return *this;
    }
    // Hiding survives the conversion to Item, which changes only Ligado: "&Grafico de Saldos"
    // registers a program and still stays Oculto.
    L &oculto()
    {
        m.inicio = MenuPrincipal::Inicio::Oculto;
        return *this;
    }
    // The number is carried through unchanged to the list that mapeaveis() returns. A bare tag()
    // means 1.
    L &tag(int t = 1)
    {
        m.tag = t;
        return *this;
    }
    // `tela` is only text here, so the table can be built before any screen is registered, and a
    // misspelt class name is not noticed at this point. The rule given here replaces one set
    // earlier in the chain.
    L &abre(const char *tela, R regra)
    {
        m.tela = QString::fromLatin1(tela);
        m.regra = regra;
        return *this;
    }
    // Fills in R::Especial only where no rule was given. "Mapear Menu" has no abre() and gets it,
    // while "Ajuste de Estoque" keeps the R::A of its abre(). Because abre() sets its rule
    // unconditionally, the result is the same whichever of the two comes first.
    L &especial(E e)
    {
        m.especial = e;
        if (m.regra == R::Nenhuma)
            m.regra = R::Especial;
        return *this;
    }
    // Leaves nomeRegistro empty, which has two effects: nomePrograma() derives the name from the
    // caption, and poeTituloNoTopo() answers yes unless semTituloNoTopo() is in the chain.
    L &registra(char tipo)
    {
        m.tipo = QChar::fromLatin1(tipo);
        return *this;
    }
    // For a program whose registered name differs from its caption: "&Medidas" in the listings
    // registers as "Listagem de Medidas". A name given here also turns off the title that
    // poeTituloNoTopo() would otherwise allow; tituloNoTopo() brings it back.
    L &registraComo(const char *nome, char tipo)
    {
        m.nomeRegistro = QString::fromUtf8(nome);
        m.tipo = QChar::fromLatin1(tipo);
        return *this;
    }
    // The dialog title is independent of the caption and of the registered name, and it may
    // repeat: "&Inventário" and "Posição de Estoque para Auditoria" both use "Inventário do
    // Estoque". It cannot serve to identify an entry.
    L &titulo(const char *t)
    {
        m.tituloDialogo = QString::fromUtf8(t);
        return *this;
    }
    L &tituloFixo(const char *t)
    {
        m.tituloFixo = QString::fromUtf8(t);
        return *this;
    }
    // Needed only where poeTituloNoTopo() would answer no by itself, as for "Mapa de Ocupação",
    // which registers under a name of its own.
    L &tituloNoTopo()
    {
        m.tituloNoTopo = true;
        return *this;
    }
    // The opposite exception, for an entry that registers under its caption. It has no effect next
    // to tituloNoTopo(), which is tested first.
    L &semTituloNoTopo()
    {
        m.semTituloNoTopo = true;
        return *this;
    }
    L &liberaAoFechar()
    {
        m.liberaAoFechar = true;
        return *this;
    }
    L &marcavel()
    {
        m.marcavel = true;
        return *this;
    }
    L &nome(const char *n)
    {
        m.nome = QString::fromLatin1(n);
        return *this;
    }
    // Adjustments pile up in the order written, and the same property may appear more than once.
    // "Relatório de Ponto de P&edido" lists cbTodosEstoques as visible under Antes, the default,
    // and as not visible under Depois. Object and property are plain text, so renaming a widget
    // means changing its rows here too.
    L &ajuste(const char *objeto, const char *propriedade, const QVariant &valor, Q quando = Q::Antes)
    {
        m.ajustes.push_back({QString::fromLatin1(objeto), QByteArray(propriedade), valor, quando});
        return *this;
    }
    // Works on a copy once the chain is complete, so it does not matter that ligado() usually
    // stands before registra() in a row.
    operator Item() const
    {
        // An item that registers its program is governed by the user's rights to it: enabled by
        // the profile when he has them, disabled like any other forbidden item when not, never
        // open to all only to refuse him once clicked.
        Item i = m;
        // "Importar XML Nota Fiscal" is written with ligado() and registra('F') and so comes out
        // as Desligado; "D.E.F." has ligado() but registers nothing and stays Ligado.
        if (i.registra() && !i.principal() && i.inicio == MenuPrincipal::Inicio::Ligado)
            i.inicio = MenuPrincipal::Inicio::Desligado;
        return i;
    }

private:
    Item m;
};

// The numbers are written by hand and must be unique as a triple, since item() returns the first
// match. A submenu header shares horizontal and vertical with its entries and differs by submenu
// -1: "&Listagem" is 2, 7, -1 and its first entry 2, 7, 0. Inserting a row in the middle means
// renumbering the ones after it. The order of the rows is also the order in which mapeaveis()
// lists them.
std::vector<Item> montaItens()
{
    // Ready-made QVariants for the visible and checked adjustments.
    const QVariant sim(true);
    const QVariant nao(false);
    // Each chain becomes an Item through L's conversion operator as the list is built, so the
    // rights check there is applied to every row.
    return {
        // ------------------------------------------------------------------ &Cadastros
        L("&Cadastros", 0),
        L("&Produtos", 0, 0).atalho("Ctrl+P").abre("TCad_Produtos", R::A).registra('F').nome("Opcao00"),
        L("&Fornecedores", 0, 1).atalho("Ctrl+F").abre("TCadastro_CliFor", R::A).registra('F'),
        L("C&lassificação de Produtos", 0, 2).atalho("Ctrl+L").abre("TTipoProduto", R::A).registra('F'),
        L("Cadastro de Medidas", 0, 3).atalho("Ctrl+M").abre("TCad_Medidas", R::A).registra('F'),
        L("&Centro de Custos", 0, 4).atalho("Ctrl+G").abre("TCad_CCusto", R::A).registra('F'),
        L("&Agrupamentos ", 0, 5).ligado().tag(),
        L("Grupo de Cli/For", 0, 5, 0).abre("TCad_GrupoFornec", R::A).registra('F'),
        L("Grupo de Produtos", 0, 5, 1).abre("TCad_Grupo1", R::A).registra('F'),
        L("&Sistemas do Corpo Humano", 0, 5, 2).abre("TCad_Sistemas", R::A).registra('F'),
        L("Motivos de Compras", 0, 5, 3).abre("TMotivoCompra", R::A).registra('F'),
        L("Motivo de Devolução", 0, 5, 4).abre("TMotivoDevolucao", R::A).registra('F'),
        L("Definição Curva A-B-C", 0, 5, 5).abre("TCad_CurvaABC", R::A).registra('F'),
        L("Forma de Pagamento", 0, 5, 6).abre("TFormaPagto", R::A).registra('F'),
        L("Tipo de Serviços", 0, 5, 7).abre("TCad_Servicos", R::A).registra('F'),
        L("Laboratórios", 0, 6).abre("TCad_Laboratorio", R::A).tituloFixo("Cadastro de Laboratórios Farmacêuticos"),
        L("Substâncias", 0, 7).abre("TCad_Substancia", R::A).registra('F'),
        L("&Kits", 0, 8).abre("TCad_Pacote", R::A).registra('F'),
        L("&Usuários", 0, 9).atalho("Ctrl+U").abre("TCad_Usuario", R::A).registra('F'),
        L("Criação de Estoque", 0, 10).abre("TCad_Stok", R::A).registra('F'),
        L("Manipulação de Fórmula", 0, 11).ligado().tag(),
        L("Produtos Manipulados", 0, 11, 0).ligado().abre("TCad_Manipulado", R::A).registra('F'),
        L("Controle de Produção", 0, 11, 1).ligado().abre("TCad_CtrlProducao", R::A).registra('F'),
        L("Estoque Manipulados", 0, 11, 2).ligado().abre("TCad_EstoqueManipulado", R::A).registra('F'),

        // ------------------------------------------------------------------ &Movimentação
        L("&Movimentação", 1),
        L("&Pedido/Tomada de Preços", 1, 0).abre("TCad_PC", R::A).registra('F'),
        L("&Entrada de Produtos", 1, 1).atalho("Ctrl+1").abre("TCad_Entrada", R::D).registra('F').nome("Opcao11"),
        L("S&olicitação de Produtos", 1, 2)
            .atalho("Ctrl+2")
            .abre("TCad_PV", R::A)
            .especial(E::SolicitacaoInterna)
            .registra('F'),
        L("S&aidas de Produtos", 1, 3).atalho("Ctrl+3").abre("TCad_Saida", R::A).registra('F'),
        L("&Solicitação de Devolução", 1, 4).atalho("Ctrl+4").abre("TCad_SolDev", R::A).registra('F'),
        L("&Registro de Devolução", 1, 5).atalho("Ctrl+5").abre("TCad_Devolve", R::D).registra('F'),
        L("&Auditoria Médica", 1, 6).abre("TAuditConta", R::A).registra('F'),
        L("&Autoriza", 1, 7).atalho("Ctrl+6").abre("TCad_Pedido", R::A).registra('F'),
        L("Prescrições Médicas", 1, 8).abre("TPrescricaoMedica", R::A).registra('F'),
        L("Ajuste de Estoque", 1, 9).abre("TCad_Ajuste", R::A).especial(E::AjusteEstoque).registra('F'),
        L("Etiqueta Codigo Barras (não Rastreável)", 1, 10)
            .abre("TImpEtiqueta", R::Especial)
            .especial(E::Etiqueta)
            .registra('F'),
        L("Exportar Entradas", 1, 11)
            .abre("TImportaNotasEstoque", R::A)
            .registra('F')
            .ajuste("BitBtn1", "text", QStringLiteral("Exportar Lançamentos"), Q::Criacao)
            .ajuste("BitBtn4", "text", QStringLiteral("Exportar Tudo"), Q::Criacao),
        L("Registro de Transferência", 1, 12).abre("TCad_Transferencia", R::A).registra('F'),
        L("-", 1, 13),
        L("Ajuste Lote/Validade", 1, 14).abre("TLotValidade", R::A).registra('F'),
        L("Importar XML Nota Fiscal", 1, 15).ligado().abre("TImportaNFe", R::A).registra('F'),
        L("Buscar Rastreabilidade", 1, 16).abre("TBuscaLote", R::A).registra('F'),
        L("Controle de Antibioticos", 1, 17).abre("TControleAntibioticos", R::A).registra('F'),

        // ------------------------------------------------------------------ &Relatórios
        L("&Relatórios", 2),
        L("Relação de Compras por &Data", 2, 0)
            .abre("TFiltroDataCompras", R::B)
            .titulo("Relação de Entradas de Produtos"),
        L("Relação de Compras por &Fornecedor", 2, 1)
            .abre("TFiltroFornec", R::B)
            .titulo("Relação de Entradas por Fornecedor"),
        L("Relatório de Compra por &Produto", 2, 2)
            .abre("TFiltroFornec", R::B)
            .titulo("Relação de Entradas por Produto"),
        L("Relatório de Ponto de P&edido", 2, 3)
            .abre("TFiltroClasse", R::B)
            .registraComo("Relatório de Ponto de Pedido", 'T')
            .titulo("Relatório de Ponto de Pedido")
            .ajuste("", "height", 326)
            .ajuste("cbTodosEstoques", "visible", sim)
            .ajuste("", "height", 350, Q::Depois)
            .ajuste("cbTodosEstoques", "visible", nao, Q::Depois),
        L("Relação de Saidas", 2, 4).abre("TFiltroData", R::B).titulo("Relação de Saida de Produtos"),
        L("Balanço por C. de Custo", 2, 5).abre("TFiltroDataBalancoCC", R::B).titulo("Balanço por Centro de Custo"),
        L("Ult. Preço de Compra", 2, 6)
            .abre("TFiltroClasse", R::B)
            .registraComo("Listagem a Ult. Preço de Compra", 'T')
            .titulo("Ult. Preço de Compra")
            .ajuste("", "height", 314)
            .ajuste("", "height", 372, Q::Depois),
        L("&Listagem", 2, 7).ligado().tag(),
        L("&Lista de Fornecedores", 2, 7, 0).abre("TFiltroClifor", R::B).registraComo("Listagem de Fornecedores", 'T'),
        L("&Centro de Custos.", 2, 7, 1).abre("TListaCustos", R::C).registraComo("Listagem de Centro de Custo", 'T'),
        L("Cl&assificação", 2, 7, 2).abre("TListaClasse", R::C).registraComo("Listagem de Classes de Produtos", 'T'),
        L("&Medidas", 2, 7, 3).abre("TListaMedidas", R::C).registraComo("Listagem de Medidas", 'T'),
        L("&Produtos pela Classificação", 2, 7, 4)
            .abre("TFiltroClasse", R::B)
            .titulo("Listagem de Produtos por Classificação"),
        L("Listagem de &Saldos", 2, 7, 5)
            .abre("TFiltroClasse1", R::B)
            .titulo("Listagem de Saldos")
            .ajuste("w_Hora1", "visible", sim)
            .ajuste("w_Hora2", "visible", sim),
        L("&Saida Diaria do Estoque", 2, 7, 6)
            .abre("TFiltroClasse1", R::B)
            .registra('T')
            .semTituloNoTopo()
            .titulo("Saida Diaria do Estoque")
            .ajuste("w_Hora1", "visible", nao)
            .ajuste("w_Hora2", "visible", nao),
        // The listing type's fourth entry.
        L("Compara Custos Mat/Med", 2, 7, 7)
            .abre("TFiltroClasse", R::B)
            .titulo("Listagem de Produtos por Classificação")
            .ajuste("w_Tipo", "itemIndex", 3),
        L("Produtos Irregulares", 2, 7, 8).abre("TRelProdNegativo", R::C),
        L("-", 2, 7, 9),
        L("Auditoria Saída", 2, 7, 10).abre("TFiltroAuditaSaida", R::B).registra('F'),
        L("Listagem para Contagem", 2, 7, 11)
            .abre("TFiltroClasseContagem", R::B)
            .titulo("Filtro de Produtos para Contagem"),
        L("Listagem de Preços", 2, 7, 12).abre("TFiltroClasse", R::B).titulo("Listagem de Preços"),
        L("Controle de Lote e Validade", 2, 7, 13)
            .abre("TFiltroAuditaSaida", R::B)
            .especial(E::LoteValidade)
            .titulo("Controle de Lote e Validade"),
        L("Listagem Ajuste de Estoque", 2, 7, 14).abre("TFiltroDataAjuste", R::B),
        L("Produtos com Cód Barra", 2, 7, 15).abre("TRelProdutosCodBarra", R::C),
        L("Produtos Sem Movimentação", 2, 7, 16)
            .abre("TFiltroProdSemMov", R::B)
            .registra('F')
            .titulo("Produto Sem Movimentação"),
        L("Estatisticos / Resumos", 2, 8).ligado().tag(),
        L("&Inventário", 2, 8, 0).abre("TFiltroData", R::B).titulo("Inventário do Estoque"),
        L("&Resumo por Saidas", 2, 8, 1).abre("TFiltroClasse2", R::B),
        L("&Avaliação de Fornecedores", 2, 8, 2).abre("TAvaliaFornecedor", R::A).registra('T'),
        L("Avaliação de &Produtos", 2, 8, 3)
            .abre("TAvaliaProdutos", R::Especial)
            .especial(E::AvaliacaoProdutos)
            .registra('T'),
        L("&Grafico de Saldos", 2, 8, 4).oculto().abre("TGraficodeSaldos", R::B).registra('T'),
        L("Listagem Resumida de Saidas", 2, 8, 5).abre("TFiltroData", R::B).titulo("Listagem Resumida de Saída"),
        L("-", 2, 8, 6),
        L("Valores de Entrada x Consumo", 2, 8, 7)
            .abre("TFiltroData", R::B)
            .registra('F')
            .titulo("Valores de Entrada x Consumo"),
        L("Livro de Controlados", 2, 8, 8).abre("TFiltroLivro", R::B).registra('F'),
        L("Controle de Medicações/Materiais", 2, 8, 9)
            .abre("TFiltroData", R::B)
            .titulo("Controle de Medicações/Materiais"),
        L("Giro / Anti-Giro", 2, 8, 10).abre("TFiltroData", R::B).titulo("Relatório de Giro/Anti-Giro"),
        L("Média Estocagem", 2, 8, 11).abre("TFiltroData", R::B).titulo("Relatório de Média Estocagem"),
        L("Listagem de Pedidos", 2, 8, 12).abre("TFiltroDataPedido", R::B),
        L("Listagem Resumida de Saídas com Saldo Maximo", 2, 8, 13)
            .abre("TFiltroData", R::B)
            .titulo("Listagem Resumida de Saídas com Saldo Maximo"),
        L("Compras por Tipo", 2, 8, 14).abre("TFiltroMotivoCompra", R::B).registra('F'),
        L("Movimentação Anual", 2, 8, 15).abre("TFiltroMoviAnual", R::B).titulo("Movimentação Anual"),
        L("Resultado Faturamento/Consumo", 2, 8, 16).abre("TCad_Consumo", R::A).registra('F'),
        L("Medicamento x Prescritor", 2, 8, 17)
            .abre("TFiltroMedPrescritor", R::B)
            .registra('F')
            .titulo("Profissional x Medicamento Prescrito"),
        L("Relatório para Reavaliação de Estoque", 2, 8, 18).abre("TFiltroDataAvaliacao", R::B).registra('F'),
        L("&Curva A-B-C", 2, 9).abre("TFiltroData", R::B).titulo("Relatório Curva A-B-C"),
        L("Relação de Consumo", 2, 10)
            .abre("TFiltroClasse1", R::B)
            .titulo("Relação de Consumo")
            .ajuste("w_Hora1", "visible", nao)
            .ajuste("w_Hora2", "visible", nao)
            .ajuste("w_todososestoques", "visible", sim),
        L("Preços por Fornecedores", 2, 11).abre("TListaAVF", R::C),
        L("Relação de Compras por Nota Fiscal", 2, 12).abre("TFiltroDataNF", R::B).titulo("Relação de Nota Fiscal"),
        L("Relação Quantitiva de Saidas", 2, 13).abre("TFiltroDataSaida", R::B),
        // The check box in dark red (colour 128).
        L("Consumo por Paciente", 2, 14)
            .abre("TFiltroDataBalancoCC", R::B)
            .titulo("Balanço por Centro de Custo")
            .ajuste("Cb_ConsumoCPS", "checked", sim)
            .ajuste("Cb_ConsumoCPS", "styleSheet", QStringLiteral("color: #800000")),
        L("Posição de Estoque para Auditoria", 2, 15).abre("TFiltroRelAuditoria", R::B).titulo("Inventário do Estoque"),
        L("Gestão de Compras", 2, 16).ligado(),
        L("Relatório de Entradas por Classificação", 2, 16, 0)
            .abre("TFiltroFornec", R::B)
            .titulo("Relatório de Entradas por Classificação"),
        L("Relatório de Entradas por Motivo", 2, 16, 1)
            .abre("TFiltroFornec", R::B)
            .titulo("Relatório de Entradas por Motivo"),
        L("Movimento Total de Estoques", 2, 16, 2).abre("TFiltroConsumo", R::B).titulo("Relatório de Consumo"),
        L("Movimento Total de Estoques de Entrada ", 2, 16, 3)
            .abre("TFiltroConsumo", R::B)
            .titulo("Relatório de Todas as Entradas"),
        L("Entradas por Centro de Custo", 2, 16, 4)
            .abre("TFiltroCentroCusto", R::B)
            .titulo("Relatório de Entradas por Centro de Custos"),
        L("Lista de Transferências Pendentes", 2, 17).abre("TFiltroIntervData", R::B),
        L("-", 2, 18),
        L("Consumo de Estoque", 2, 19)
            .abre("TFiltroDataBalancoCCC", R::B)
            .registraComo("Consumo", 'T')
            .titulo("Consumo"),
        L("Mapa de Ocupação", 2, 20)
            .ligado()
            .abre("TFiltroInterDep", R::B)
            .registraComo("Mapa de Ocupação por Dependência", 'T')
            .tituloNoTopo(),

        // ------------------------------------------------------------------ &Utilitários
        L("&Utilitários", 3),
        L("&Exibir/Esconder Barra de Atalho", 3, 0).ligado().tag().especial(E::BarraAtalho).marcavel(),
        L("-", 3, 1),
        L("-", 3, 2).oculto().tag().atalho("Ctrl+Alt+C"),
        L("-", 3, 3).oculto().tag(),
        L("-", 3, 4),
        L("Controle de Acesso", 3, 5).abre("TControleAcesso", R::Especial).especial(E::ControleAcesso).nome("Opcao35"),
        L("&Dados da Empresa", 3, 6).abre("TEmpresa", R::A).registra('F'),
        L("&Calculo de Ponto de Pedido", 3, 7).abre("TFormCalculo1", R::B),
        L("-", 3, 8),
        L("Mapear Menu", 3, 9).especial(E::MapearMenu).nome("AtualizaMenu1"),
        L("-", 3, 10),
        L("Consulta ao BrasIndice", 3, 11)
            .ligado()
            .tag()
            .abre("TConsultaBrasIndice", R::A)
            .tituloFixo("BrasIndice Eletrônico"),
        L("Correio Eletrônico Interno/Troca de Senha", 3, 12).ligado().tag().abre("TMudarDados", R::B),
        L("-", 3, 13),
        L("Bloquear Datas", 3, 14).abre("TTravaData", R::B),
        L("Solictação de Manutenção", 3, 15).abre("TCad_SolManutencao", R::A).registra('F'),
        L("D.E.F.", 3, 16).ligado().abre("TConsultaDef", R::A).liberaAoFechar(),
        L("Solicitações de Produtos Externa", 3, 17)
            .oculto()
            .abre("TCad_PV", R::Especial)
            .especial(E::SolicitacaoExterna)
            .registra('F'),
        L("Simpro", 3, 18).ligado().abre("TSimpro", R::A).tituloFixo("Simpro"),
        L("Travar Estoque", 3, 19).abre("TTravaEstoque", R::B).especial(E::TravarEstoque).registra('F'),
        L("-", 3, 20),
        L("Horus", 3, 21).abre("THorus", R::A).registra('T').tituloFixo("Horus"),
        L("Enviar para Arquivo Morto", 3, 22).oculto(),

        // ------------------------------------------------------------------ &Ajuda
        L("&Ajuda", 4).tag(),
        L("&Ajuda sobre Zelvaro", 4, 0).tag().especial(E::Ajuda).nome("AjudadoPrelkanCPR1"),
        L("&Sobre...", 4, 1).ligado().tag().abre("TAboutBox", R::B).especial(E::Sobre).nome("Sobre1"),

        // ------------------------------------------------------------------ Controles (never shown)
        L("Controles", 5).oculto(),
        L("Controle de Rouparia", 5, 0).oculto().abre("TRoupaSujas", R::A).registra('F'),
        L("Saídas por Paciente", 5, 1).oculto(),
    };
}

// A static inside the function is built on first use, so a screen may register itself even while
// other global objects are still being constructed. registraTela(), removeTela() and fabrica() all
// work on this one hash.
QHash<QString, MenuPrincipal::Fabrica> &registro()
{
    static QHash<QString, MenuPrincipal::Fabrica> fabricas;
    return fabricas;
}

} // namespace

// The caption is passed in because the text on the menu may differ from the one in the table.
// Without a name of its own, a program is known by that caption, so rewording the caption changes
// the registered name as well; registraComo() keeps the name fixed.
QString MenuPrincipal::Item::nomePrograma(const QString &captionAtual) const
{
    return nomeRegistro.isEmpty() ? TiraEComercial(captionAtual) : nomeRegistro;
}

// An explicit yes comes first. Otherwise the entry must register a program, do so under its
// caption, and not have opted out: "&Kits" gives true, "&Medidas" false because of its own name,
// "&Saida Diaria do Estoque" false because of semTituloNoTopo().
bool MenuPrincipal::Item::poeTituloNoTopo() const
{
    if (tituloNoTopo)
        return true;
    return registra() && nomeRegistro.isEmpty() && !semTituloNoTopo;
}

// Built at the first call and constant from then on, so the Item pointers returned by the searches
// stay valid until the program ends.
const std::vector<MenuPrincipal::Item> &MenuPrincipal::itens()
{
    static const std::vector<Item> todos = montaItens();
    return todos;
}

// All three numbers must match, so a header is found only with submenu -1: 0, 5, -1 gives
// "&Agrupamentos " and 0, 5, 0 gives "Grupo de Cli/For". The result is null when nothing stands at
// that place.
const MenuPrincipal::Item *MenuPrincipal::item(int horizontal, int vertical, int submenu)
{
    for (const Item &i : itens()) {
        if (i.horizontal == horizontal && i.vertical == vertical && i.submenu == submenu)
            return &i;
    }
    return nullptr;
}

// Compares with the caption as written in the table, including '&', final dots and trailing
// spaces: "&Centro de Custos" and "&Centro de Custos." are two different entries. Where a caption
// repeats, the first row wins, so "-" finds the separator at 1, 13.
const MenuPrincipal::Item *MenuPrincipal::itemPorCaption(const QString &caption)
{
    for (const Item &i : itens()) {
        if (i.caption == caption)
            return &i;
    }
    return nullptr;
}

bool MenuPrincipal::temSubitens(const Item &item)
{
    // An entry inside a submenu has to be turned away here, or the loop below would match the
    // entry itself and report that it has children.
    if (item.principal() || item.submenu >= 0)
        return false;
    for (const Item &i : itens()) {
        if (i.horizontal == item.horizontal && i.vertical == item.vertical && i.submenu >= 0)
            return true;
    }
    return false;
}

// Lists the entries below the top menus in table order, hidden ones included. `captionAtual` is
// called for every entry that is not a separator, so it must not be an empty function.
std::vector<ItemMapeavel> MenuPrincipal::mapeaveis(const std::function<QString(const Item &)> &captionAtual)
{
    std::vector<ItemMapeavel> lista;
    for (const Item &i : itens()) {
        if (i.principal())
            continue;
        // A separator keeps the caption of the table and is not passed to `captionAtual`. The
        // values fill ItemMapeavel by position, so their order has to follow its fields.
        lista.push_back({i.separador() ? i.caption : captionAtual(i), i.horizontal, i.vertical, i.submenu, i.tag});
    }
    return lista;
}

// Registering a class name again replaces the earlier factory.
void MenuPrincipal::registraTela(const QString &classe, Fabrica fabrica)
{
    registro().insert(classe, std::move(fabrica));
}

// Removing a class that was never registered does nothing.
void MenuPrincipal::removeTela(const QString &classe)
{
    registro().remove(classe);
}

// The pointer leads into the hash itself, so it should be used at once and not kept across a later
// registraTela() or removeTela().
const MenuPrincipal::Fabrica *MenuPrincipal::fabrica(const QString &classe)
{
    const auto it = registro().constFind(classe);
    // A class registered with an empty `cria` counts as not registered, so a caller that gets a
    // non-null pointer can call `cria` without testing it.
    return it == registro().constEnd() || !it->cria ? nullptr : &*it;
}
