/*
 * Supplies the product register's catalogue and synchronisation routines, and the marketplace
 * import's supplier creator, as lambdas. Each builds a short-lived object from the context current
 * at the call, so none is tied to what existed at registration.
 */
#include "app/RotinasBionexo.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "purchasing/CatalogoBionexo.h"
#include "purchasing/ImportacaoBionexo.h"
#include "purchasing/SincronizaMatriz.h"
#include "registers/TCad_Produtos.h"
#include "registers/TCadastro_CliFor.h"

void InstalaRotinasBionexo()
{
    TCad_Produtos::Rotinas &r = TCad_Produtos::RotinasCompras;
    r.ExportaXMLProdutosBioNexo = [] { CatalogoBionexo(*ContextoSistema::atual().dados).ExportaXMLProdutosBioNexo(); };
    r.ExportaExcelProdutosBioNexo = [] { CatalogoBionexo(*ContextoSistema::atual().dados).ExportaExcelProdutosBioNexo(); };
    r.SincronizaProdutosMatriz = [] { SincronizaMatriz(*ContextoSistema::atual().dados).SincronizaProdutosMatriz(); };
    ImportacaoBionexo::CriaFornecedor = [](const QVariantMap &colunas) -> qint64 {
        TSGBD &s = *ContextoSistema::atual().sgbd;
        TCadastro_CliFor cadastro(s.TransZelva(), s.Financeiro(), s.Contabil());
        cadastro.ActIncluirExecute();
        // Keys must be field names of Fornec. Inclusion has to start before the fields are filled,
        // and the code is read after saving.
        for (auto it = colunas.begin(); it != colunas.end(); ++it)
            cadastro.Fornec.fieldByName(it.key()).setValue(it.value());
        cadastro.ActGravarExecute();
        return cadastro.CodigoAtual();
    };
}
