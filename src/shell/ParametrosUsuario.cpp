/*
 * Holds the catalogue of user parameters as a table of literals and turns it into entries on the
 * first call. Later calls return the same list, so callers share one read-only copy in the order
 * of the rows.
 */
#include "shell/ParametrosUsuario.h"

const std::vector<EntradaParametroUsuario> &ParametrosUsuario()
{
    // A local static is initialised once, even when threads call together, and the reference
    // returned stays valid until the program ends.
    static const std::vector<EntradaParametroUsuario> catalogo = [] {
        // Columns follow the field order of the entry: description, key, initial value, group. An
        // empty third column gives an empty value, as for EmpresaFixa. A row written with fewer
        // than four texts still compiles, its missing columns becoming null strings.
        const char *const linhas[][4] = {
            {"Fixar Empresa nos relatorios", "EmpresaFixa", "", "Impressos"},
            {"Usuário pode Enviar SMS", "SMS", "S", "SMS"},
            {"Usuário pode alterar o pedido gerado pelo Processo de Compra", "AlterarPedido", "N", "Compras"},
            {"Permitir Autorizar Solicitação de Produtos (S/N)", "AssinarSolicitacao", "N", "Solicitação de Produtos"},
            {"Centro de Custo para usuário", "centroDeCusto", "", "Lançamentos"},
            {"Unidade Negocio padão do usuário.", "unidadenegocio", "", "Lançamentos"},
            {"Permitir alterar a quantidade autorizada no Autoriza (Pedido de Compras)", "ModQuantAutorizada", "N",
             "Compras"},
            {"Permitir alterar a quantidade Solicitada no Autoriza (Pedido de Compras)", "ModQuantSolicitada", "S",
             "Compras"},
            {"Permitir alterar a quantidade Qtde Pedido no Autoriza (Pedido de Compras)", "ModQuantQtdePedido", "N",
             "Compras"},
            {"Usuario de estoque.", "SEMPRONTUARIO", "", "Lançamentos"},
            {"Editar codigo do centro de custo ", "ModificarNumeroCCusto", "N", "Lançamentos"},
            {"Desbloqua entrada impressa", "DesbEntradaImp", "N", "Impresso"},
            {"Desbloqua Saída impressa", "DesbSaidaImp", "N", "Impresso"},
            {"Desbloqua Devolução impressa", "DesbDevolucaoImp", "N", "Impresso"},
            {"Liberar modificar saldo anterior do produto", "EditarSaldoAntEstoque", "N", "Lançamentos"},
            {"Ativar ou Desativar produto no estoque (S/N)", "AtivarDesativarProd", "N", "Lançamentos"},
            {"Gerenciar ajuste de estoque", "GerenciarAjuste", "N", "Lançamentos"},
            {"Relatório Balanço por Centro de Custo com ultimo valor da Entrada do tipo Compra", "UltEntradaCompra",
             "N", "Impresso"},
            {"Permitir editar o saldo máximo do produto.", "EditarMaximoEstoque", "N", "Produtos"},
            {"Permitir editar data da entrada.", "AlterarDataEntrada", "N", "Entrada"},
            {"Caminho para salvar os arquivos de integração com o BioNexo.", "CaminhoXMLBioNexo", "", "Autoriza"},
        };
        std::vector<EntradaParametroUsuario> v;
        // The literals carry accents, so they are decoded as UTF-8; a Latin-1 conversion would
        // garble "Usuário" and the group names.
        for (const auto &l : linhas)
            v.push_back({QString::fromUtf8(l[0]), QString::fromUtf8(l[1]), QString::fromUtf8(l[2]),
                         QString::fromUtf8(l[3])});
        return v;
    }();
    return catalogo;
}
