select f.codigo_fornecedor "Código",
       f.razao_social "Razão Social"
from korax_mat.fornecedor f
order by f.codigo_fornecedor
